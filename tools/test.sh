#!/bin/sh
# Installs what is missing, builds everything and runs every test.
# With --sanitize the same suite is built and run under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
tools/setup-debian.sh
build=build
flags="-DVELM_SANITIZE=OFF -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=ON"
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags="-DVELM_SANITIZE=ON -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=OFF"
  export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S . -B "$build" -G Ninja $flags
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
