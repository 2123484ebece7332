#!/bin/sh
# Installs what is missing, builds everything and runs every test (the Windows host layer's under
# Wine too, tools/test-windows.sh).
# With --sanitize the same suite is built and run under AddressSanitizer and UndefinedBehaviorSanitizer.
# With --tsan only the tests of guest threads, message queues, events, timers, the save writer and
# the renderer's and the native presentation's threads (with the replacement stream workers, the
# present thread into a window and the application's set-up and end) and the values the settings
# share with the game's thread (the draw-distance multiplier, the selected language) or the game
# editor with the workload thread (the hardware-resolve flag) are built (into build-tsan/)
# and run under ThreadSanitizer, each once: the sanitizer reports a race from the order of the
# accesses it sees, not from their timing, so a second run finds little the first did not; two of
# the queue stress test's sequences run there, all of them in the plain and sanitizer suites.
# CI runs --sanitize and --tsan: the sanitizer build holds everything the plain one does (the program,
# every test program, the GPU and window ones included, and the benchmarks' single runs), so the code
# compiles once for both.
# Set-up, configuring, building and testing each print their time; a failed test run ends with the
# end of each failed test's output again (tools/print-failures.sh).
set -eu
cd "$(dirname "$0")/.."
. tools/stage.sh
stage setup tools/setup-debian.sh
mode=${1:-}
suite=plain
build=build
flags="-DVELM_SANITIZE=OFF -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=ON -DVELM_SYNTHETIC_CARTRIDGE=ON"
targets=""
selection=""
# A case that fails is run once more: a timing race a loaded machine shows seldom would otherwise
# fail a whole run; each failed attempt still stands in the log (a fault to mend), and one that
# fails twice fails the run. The entries do it themselves (an .each entry per case, a whole run
# and a benchmark's single run through tools/run-once-more.sh), so CTest repeats nothing there.
if [ "$mode" = "--sanitize" ]; then
  suite=sanitize
  build=build-sanitize
  flags="-DVELM_SANITIZE=ON -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=ON"
  # Leaks are looked for in each program's whole run (see velm_add_test), not at every case's exit.
  # The driver's shader compiler allocates and frees hundreds of megabytes per pipeline; the
  # default 256 MB quarantine keeps all of it from being reused, so each case faulted in fresh
  # pages for most of its time. 64 MB still holds back far more than any of our own objects'
  # recent frees, and halves the GPU cases' time.
  export ASAN_OPTIONS="abort_on_error=0:detect_leaks=0:quarantine_size_mb=64"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [ "$mode" = "--tsan" ]; then
  suite=tsan
  build=build-tsan
  # Its tests run the program on the test game, which reaches none of the game's own screens or
  # its world: the program holds only sections 0 and 1, which the application calls itself.
  flags="-DVELM_SANITIZE=OFF -DVELM_THREAD_SANITIZE=ON -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=OFF -DVELM_PROGRAM_SECTIONS=0;1"
  targets="osemu_tests hardware_runtime_tests runtime_tests platform_tests prism_threading_tests prism_inspector_tests prism_queue_stress_tests native_presentation_threads_tests prism_replacement_tests prism_present_window_tests prism_application_tests native_presentation_end_to_end_tests distance_tests localization_tests"
  selection='^(GameStart|Quit|SoftReset|ThreadChainTest|HostThreads|MessageQueueTest|TimerThreadTest|GraphicsThreads|ViTicks|Saves|LightweightSemaphore|TextureCacheTest|RasterShaderCacheTest|WorkloadQueueTest|HardwareResolveThreads|PresentationThreads|ReplacementStreamingTest|PresentWindowTest|OwnWindowTest|NativePresentationEndToEnd|DrawDistanceTest|LanguageSelectionTest)\.|^Seeds/QueueStressSequence\.EndsWithoutDeadlock/[01]$|^ApplicationVulkanTest\.SetsUpOnVulkanAndEndJoinsEveryThreadItStarted$'
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp"
fi
stage "$suite configure" cmake -S . -B "$build" -G Ninja $flags
stage "$suite build" cmake --build "$build" ${targets:+--target $targets}
if ! stage "$suite test" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 ${selection:+-R "$selection"}; then
  tools/print-failures.sh "$build"
  exit 1
fi
# The plain suite is every test: with it the Windows host layer's, cross-built and run under Wine.
if [ "$suite" = plain ]; then
  tools/test-windows.sh
fi
