# Shared compile settings and helpers for every target of the project.

# Float and double steps must round exactly as the console's instructions do: no contraction into
# fused multiply-adds, no fast-math reassociation.
set(VELM_COMMON_OPTIONS -ffp-contract=off -fno-fast-math -fno-strict-aliasing -Wall -Wextra)
# GCC collects its own garbage once its heap passes 128 MB and again each time it has doubled, and
# a batch of a test program or a section grows to a gigabyte, most of which it keeps to the end.
# Collecting only past 4 GB (and then past five times that) took 8% less CPU time over the
# sanitizer build's largest batches (126 against 116 s for six of them) for up to half as much
# memory again (1.35 GB against 1.1 for the largest), which two compiles beside each other fit.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VELM_COMMON_OPTIONS --param=ggc-min-expand=400 --param=ggc-min-heapsize=4194304)
endif()
set(VELM_COMMON_LINK_OPTIONS)
# LLVM's linker takes half the time of the GNU one over the test programs' sanitizer libraries, and
# every test program, benchmark and the program itself links the whole stack.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VELM_HAVE_LLD)
if(VELM_HAVE_LLD)
  list(APPEND VELM_COMMON_LINK_OPTIONS -fuse-ld=lld)
endif()
# What the sanitizer build instruments, by scope (see velm_apply_common):
#   full       AddressSanitizer and UndefinedBehaviorSanitizer;
#   undefined  UndefinedBehaviorSanitizer only: the translated sections, whose guest accesses go into
#              the guest RAM reservation that AddressSanitizer cannot see into;
#   uninstrumented  linked with the sanitizers' run-time but compiled without their checks: a test
#              program's own code (see velm_add_test).
# The ThreadSanitizer build instruments every scope but undefined: the translated sections run on
# guest threads, one at a time by the console's rules, so their accesses can race with nothing the
# sanitizer should report, and they are most of the code it would otherwise compile instrumented.
# float-cast-overflow is not part of "undefined": a NaN or out-of-range float converted to an
# integer (a screen position, a guest value past guest_arith.h) must fail the tests too.
# The null and alignment checks are left out. GCC checks both in one test before every access
# through a pointer, which made a quarter to a third of the compile time of the libraries and the
# sections in the sanitizer build. A null access still ends in AddressSanitizer's report of the
# fault with its stack. The guest's words are read and written through memcpy in the shared
# accessors, which no alignment check sees; host objects are made as their own types.
set(VELM_SANITIZE_UNDEFINED -fsanitize=undefined,float-cast-overflow -fno-sanitize=null,alignment
    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
set(VELM_SANITIZE_FULL -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=null,alignment
    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
if(VELM_SANITIZE)
  list(APPEND VELM_COMMON_LINK_OPTIONS -fsanitize=address,undefined,float-cast-overflow)
endif()
set(VELM_SANITIZE_THREAD -fsanitize=thread -fno-omit-frame-pointer)
if(VELM_THREAD_SANITIZE)
  list(APPEND VELM_COMMON_LINK_OPTIONS -fsanitize=thread)
endif()

# velm_apply_common(<target> [SANITIZE full|undefined])
function(velm_apply_common target)
  cmake_parse_arguments(ARG "" "SANITIZE" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${VELM_COMMON_OPTIONS})
  target_link_options(${target} PRIVATE ${VELM_COMMON_LINK_OPTIONS})
  if(VELM_SANITIZE AND NOT ARG_SANITIZE STREQUAL "uninstrumented")
    if(ARG_SANITIZE STREQUAL "undefined")
      target_compile_options(${target} PRIVATE ${VELM_SANITIZE_UNDEFINED})
    else()
      target_compile_options(${target} PRIVATE ${VELM_SANITIZE_FULL})
    endif()
  endif()
  if(VELM_THREAD_SANITIZE AND NOT ARG_SANITIZE STREQUAL "undefined")
    target_compile_options(${target} PRIVATE ${VELM_SANITIZE_THREAD})
  endif()
endfunction()

# Compiles a target's sources in batches, each batch one translation unit, so the headers its files
# share are parsed once a batch: two thirds of a translated section's or a test file's compile time
# is parsing the same guest toolkit, tables and GoogleTest. The price is that a file's own names
# (its anonymous namespace) share the batch with the other files': two files of one target may not
# give one name to two things. VELM_UNITY_BUILD=OFF builds file by file.
option(VELM_UNITY_BUILD "Compile test programs, sections and the libraries marked BATCHED in batches" ON)
# 0 puts every file of a target into one batch: a build that checks that a target's names are unique.
# Sixteen files a batch: the libraries' headers are parsed and their templates instantiated once for
# twice the files as at eight (the natives and the GPU renderer 357-370 against 403-437 CPU-s under
# the sanitizers), for about 6% more memory in the largest compile.
set(VELM_UNITY_BATCH_SIZE 16 CACHE STRING "Files per batch of a batched target (0: all of them)")
function(velm_batch_sources target)
  if(VELM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELM_UNITY_BATCH_SIZE})
  endif()
endfunction()

# A test program's files share far more than a library's (GoogleTest's, the test support's and the
# code under test's inline and template code, which every batch generates again), so they batch
# bigger: a program of up to VELM_TEST_BATCH_FILES files is one batch, a larger one is split into
# the fewest batches of at most that many, of equal size, so that the few largest programs still
# keep both of CI's cores busy at the end of the build instead of one long step.
set(VELM_TEST_BATCH_FILES 24 CACHE STRING "Most files per batch of a test program (0: all of them)")
function(velm_batch_test_sources target)
  if(VELM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # Sized once every list is read: a program takes further files after velm_add_test, and from
    # libraries whose folders come later (their interface sources).
    # (A deferred call reads its arguments when it runs, so the name is put in now.)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL velm_size_test_batches [[${target}]])")
  endif()
endfunction()
function(velm_size_test_batches target)
  get_target_property(sources ${target} SOURCES)
  # A linked library's interface sources (the Vulkan fixture's) join the program's batches too.
  get_target_property(libraries ${target} LINK_LIBRARIES)
  foreach(library IN LISTS libraries)
    if(TARGET ${library})
      get_target_property(interface_sources ${library} INTERFACE_SOURCES)
      if(interface_sources)
        list(APPEND sources ${interface_sources})
      endif()
    endif()
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH sources files)
  set(size 0)
  if(VELM_UNITY_BATCH_SIZE GREATER 0 AND VELM_TEST_BATCH_FILES GREATER 0 AND files GREATER VELM_TEST_BATCH_FILES)
    math(EXPR batches "(${files} + ${VELM_TEST_BATCH_FILES} - 1) / ${VELM_TEST_BATCH_FILES}")
    math(EXPR size "(${files} + ${batches} - 1) / ${batches}")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# velm_add_library(<name> SOURCES ... [PUBLIC_DEPS ...] [DEPS ...] [SANITIZE full|undefined] [BATCHED])
# A static library whose public headers live in <folder>/include. PUBLIC_DEPS are the libraries its
# public headers include, which every user then sees too; DEPS are what only its own sources use,
# so no user compiles with their include folders (tools/check-layering.sh checks the includes).
# SANITIZE is its scope in the sanitizer build; BATCHED compiles it in batches (velm_batch_sources).
function(velm_add_library name)
  cmake_parse_arguments(ARG "BATCHED" "SANITIZE" "SOURCES;PUBLIC_DEPS;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_BATCHED)
    velm_batch_sources(${name})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  velm_apply_common(${name} SANITIZE "${ARG_SANITIZE}")
endfunction()

# The optimisation of a test program's own code. The tests' own code takes -Og: a third less compile
# than -O1, as little as -O0, and the suite runs as fast as at -O1. -O0 was measured and left: the
# out-of-line copies of the headers' inline functions (the guest records' field accessors) that a
# program's linker keeps are the first object's, the test's own, so the translated code under test
# ran through unoptimised copies at five times its time. -O1 where the code under test lives in
# headers compiled with the tests (HEADER_CODE).
function(velm_test_code_options scope out_options)
  if(scope STREQUAL "uninstrumented")
    set(${out_options} -Og -g0 PARENT_SCOPE)
  else()
    set(${out_options} -O1 -g0 PARENT_SCOPE)
  endif()
endfunction()

# The tests' shared precompiled header (GoogleTest and GoogleMock, a third of a test file's compile
# time), built once per scope and reused by every test program of that scope: a reused header must
# have been compiled with the same code-generation options as its users.
function(velm_test_precompiled_header scope out_target)
  set(carrier velm_test_pch_${scope})
  if(NOT TARGET ${carrier})
    add_library(${carrier} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/src/precompiled_header.cpp)
    target_link_libraries(${carrier} PRIVATE GTest::gtest GTest::gmock)
    velm_apply_common(${carrier} SANITIZE ${scope})
    velm_test_code_options(${scope} code_options)
    target_compile_options(${carrier} PRIVATE ${code_options})
    target_precompile_headers(${carrier} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    # SDL's compile flags define _REENTRANT (what -pthread does), and a header compiled without a
    # macro its users define is not used: every test program defines it.
    target_compile_definitions(${carrier} PRIVATE _REENTRANT)
  endif()
  set(${out_target} ${carrier} PARENT_SCOPE)
endfunction()

# velm_add_test(<name> SOURCES ... [DEPS ...] [SANITIZE full|undefined] [FILE_BY_FILE] [HEADER_CODE]
#               [CASES_IN_CHILDREN] [RUN_ALONE])
# One GoogleTest executable. Every test case runs in a process of its own, because the runtime's
# state is process-wide, exactly as on the console. The tests' own code is optimised least
# (velm_test_code_options): optimising thousands of expanded assertions is most of the suite's
# build time. Rounding does not change with it (no contraction, SSE arithmetic). Nor do they carry
# debug information, a fifth of their compile: a failed assertion names its own file and line, and
# a sanitizer's report names the test's functions.
# <name>.whole runs the program once with all its cases in shuffled order, so that a fixture
# leaking state into a later test fails CI too.
# Its sources compile in batches (velm_batch_test_sources); FILE_BY_FILE marks a program whose files
# still give one name to two things, compiled file by file until they no longer do.
# SANITIZE is the program's scope in the sanitizer build (see VELM_SANITIZE_FULL above). Every
# program is built and run there, the ones that drive the Vulkan driver or a window too (their leak
# check passes over what the driver's and the window system's libraries keep, tools/lsan.supp), so
# CI needs no second build for them. There the tests' own code is linked with the sanitizers but not instrumented: they look for faults
# in the code under test, which its libraries carry instrumented at their own scope, and a test
# file's expanded assertions under AddressSanitizer take three times their plain compile. HEADER_CODE
# marks a program whose code under test lives in headers, compiled with the tests: its own code is
# instrumented at the program's scope. The sanitizer build links its programs as fixed-position
# executables: every case is a process of its own, and a position-independent one spends a third of
# its start relocating the sanitizers' metadata. CASES_IN_CHILDREN marks a program whose cases each
# run the code under test in a child process of their own (a death-test statement, the road's
# program run): its whole run already runs each case's code under test in a process of its own,
# and its fixtures hold only folders and files, so it has no .each entry, which would run the same
# minutes-long children a second time. RUN_ALONE marks a program whose cases need what a session
# has one of, the keyboard's focus and the screen (the Windows program's run under Wine): its
# entries run with no other test beside them.
function(velm_add_test name)
  cmake_parse_arguments(ARG "FILE_BY_FILE;HEADER_CODE;CASES_IN_CHILDREN;RUN_ALONE" "SANITIZE" "SOURCES;DEPS" ${ARGN})
  set(alone)
  if(ARG_RUN_ALONE)
    set(alone RUN_SERIAL TRUE)
  endif()
  if(NOT ARG_SANITIZE)
    set(ARG_SANITIZE full)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(NOT ARG_FILE_BY_FILE)
    velm_batch_test_sources(${name})
  endif()
  # A whole run's leak report names the system libraries closed before it (see the file).
  if(VELM_SANITIZE)
    target_link_libraries(${name} PRIVATE velm_leak_report_modules)
  endif()
  # Our own main (test_support/each_case.h) where processes fork; GoogleTest's on Windows.
  if(WIN32)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock velm_test_main)
  endif()
  set(code_scope uninstrumented)
  if(ARG_HEADER_CODE)
    set(code_scope ${ARG_SANITIZE})
  endif()
  velm_apply_common(${name} SANITIZE ${code_scope})
  velm_test_code_options(${code_scope} code_options)
  target_compile_options(${name} PRIVATE ${code_options})
  if(VELM_SANITIZE)
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  velm_test_precompiled_header(${code_scope} carrier)
  target_precompile_headers(${name} REUSE_FROM ${carrier})
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  # <name>.each runs every case in a process of its own (--velm-each-case): the program starts
  # once and forks each case from its untouched start, so no case sees what another left, and the
  # start (under the sanitizers most of a cheap case's time) is paid once. Each case keeps the
  # limit it had as an entry of its own, 300 s, and a failed case runs once more; the entry's own
  # limit, a backstop, is three whole runs': a GPU program's start per case on a loaded machine.
  # The ThreadSanitizer build keeps one entry per case: tools/test.sh selects its cases by a pattern
  # over every program's names and runs each of them once, and its hundred-odd entries pay
  # little for their starts. The Windows build has no fork.
  if(VELM_THREAD_SANITIZE OR WIN32)
    # The limit tools/test.sh gives: a shader build on the software driver can take minutes under
    # ThreadSanitizer on a loaded machine, and a hang still ends there.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES TIMEOUT 300 ${alone})
    if(VELM_THREAD_SANITIZE)
      return()
    endif()
  elseif(NOT ARG_CASES_IN_CHILDREN)
    # Its cost is the program's number of cases, read when it is built (cmake/each_case_cost.cmake),
    # past a whole run's: it starts before the whole runs, the programs with the most cases first.
    # CTest reads a directory's included files before its own tests, so the entry is declared in
    # the included file too, with the window programs' display wrapper add_test would give it.
    set(cost_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_each_cost.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DTEST=${name}.each -DOUT=${cost_file}
              -P ${PROJECT_SOURCE_DIR}/cmake/each_case_cost.cmake
      VERBATIM)
    set(entry_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_each.cmake)
    file(GENERATE OUTPUT ${entry_file} CONTENT
"add_test([=[${name}.each]=] $<JOIN:$<TARGET_PROPERTY:${name},CROSSCOMPILING_EMULATOR>, > [=[$<TARGET_FILE:${name}>]=] --velm-each-case)
set_tests_properties([=[${name}.each]=] PROPERTIES TIMEOUT 3600 COST 1001 ${alone} WORKING_DIRECTORY [=[${CMAKE_CURRENT_BINARY_DIR}]=])
if(EXISTS [=[${cost_file}]=])
  include([=[${cost_file}]=])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${entry_file})
  endif()
  # All its cases in turn: the slowest programs take minutes alone. A failed run runs once more
  # (tools/run-once-more.sh, with the window programs' display wrapper): CTest repeats no entry,
  # since it would run an .each entry, which retries its own cases, whole again. A fresh build has
  # no record of how long each test took, so CTest would start them in the order they were added
  # and the longest (a GPU program's whole run) could be the last to begin, alone on one core;
  # their cost starts every program's runs before the other tests.
  # The whole run takes its cases in an order of its own each time (GoogleTest prints the seed;
  # --gtest_random_seed=<seed> replays it): a fixture that leaks into whichever case follows fails
  # there, not only one that leaks into its neighbour in the file.
  if(WIN32)
    add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle)
  else()
    add_test(NAME ${name}.whole COMMAND ${PROJECT_SOURCE_DIR}/tools/run-once-more.sh
             "$<TARGET_PROPERTY:${name},CROSSCOMPILING_EMULATOR>" $<TARGET_FILE:${name}> --gtest_shuffle)
  endif()
  set_tests_properties(${name}.whole PROPERTIES TIMEOUT 2400 COST 1000 ${alone})
  # The leak check runs here, where every case has run and what one left allocated is still
  # there at the end; tools/test.sh spares each case's own process the scan at its exit.
  if(VELM_SANITIZE)
    set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1")
  endif()
endfunction()

# velm_add_benchmark(<name> SOURCES ... [DEPS ...] [WITH_DISPLAY])
# Each benchmark program also runs once, briefly, as the test <name>.once (see
# run_benchmark_once.cmake): a crash, an error or a figure that is not a finite number fails it.
# WITH_DISPLAY runs it with an X display (a private Xvfb when there is none), for a benchmark that
# presents into a window.
function(velm_add_benchmark name)
  cmake_parse_arguments(ARG "WITH_DISPLAY" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velm_bench_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
  # In the sanitizer build a benchmark's own code is, like a test's, linked with the sanitizers but
  # not instrumented: its once-run checks the code it measures, whose libraries are.
  velm_apply_common(${name} SANITIZE uninstrumented)
  # There it only runs once, for a token time, to show that it works: its own code compiles as a
  # test's does, optimised least and in batches. The plain build keeps the build's optimisation,
  # since there its figures are read.
  if(VELM_SANITIZE OR VELM_THREAD_SANITIZE)
    velm_test_code_options(uninstrumented code_options)
    target_compile_options(${name} PRIVATE ${code_options})
    velm_batch_test_sources(${name})
  endif()
  set(display "")
  if(ARG_WITH_DISPLAY)
    set(display ${PROJECT_SOURCE_DIR}/tests/rhi/with_display.sh)
  endif()
  add_test(NAME ${name}.once
           COMMAND ${PROJECT_SOURCE_DIR}/tools/run-once-more.sh "${display}" ${CMAKE_COMMAND} -DBENCHMARK=$<TARGET_FILE:${name}> -P ${PROJECT_SOURCE_DIR}/cmake/run_benchmark_once.cmake)
  set_tests_properties(${name}.once PROPERTIES LABELS benchmark)
endfunction()

# velm_add_section_tests(<NN> [PROGRAM <name>] [SANITIZE <scope>] [FILE_BY_FILE] [ALL_SECTIONS] SOURCES ...
#                        [DEPS ...])
# A test program of section NN's translated code on the one section fixture: it links the section's
# library, a section table of the sections it links (its own and those its library and DEPS build
# on, not every section of the program), the shared test support and only the further DEPS its
# tests need (the renderer for a test that walks display lists through it, say). sectionNN_tests,
# the section's main program, also runs the check of the section's definition velm_add_section
# generates; a PROGRAM of another name is a further program of the section's tests. Their scope in
# the sanitizer build is the section's own, undefined, unless SANITIZE says otherwise (a program
# that mostly runs the renderer or the microcode). ALL_SECTIONS links the program's own section
# table of every built section instead (velm_game), for a program whose cases read the whole game's
# tables.
function(velm_add_section_tests nn)
  cmake_parse_arguments(ARG "FILE_BY_FILE;ALL_SECTIONS" "PROGRAM;SANITIZE" "SOURCES;DEPS" ${ARGN})
  set(batching "")
  if(ARG_FILE_BY_FILE)
    set(batching FILE_BY_FILE)
  endif()
  if(NOT ARG_SANITIZE)
    set(ARG_SANITIZE undefined)
  endif()
  set(sources ${ARG_SOURCES})
  if(NOT ARG_PROGRAM)
    set(ARG_PROGRAM section${nn}_tests)
    get_target_property(definition_test velm_game_section${nn} VELM_DEFINITION_TEST)
    list(APPEND sources ${definition_test})
  endif()
  if(ARG_ALL_SECTIONS)
    set(table_library velm_game)
  else()
    velm_linked_sections(linked velm_game_section${nn} ${ARG_DEPS})
    set(VELM_SECTION_CALLS "")
    foreach(section IN LISTS linked)
      string(REGEX REPLACE "^velm_game_" "" name ${section})
      if(VELM_SECTION_CALLS)
        string(APPEND VELM_SECTION_CALLS ", ")
      endif()
      string(APPEND VELM_SECTION_CALLS "&velm_${name}_definition()")
    endforeach()
    set(table ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PROGRAM}_section_table.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/game/src/section_table.cpp.in ${table} @ONLY)
    list(APPEND sources ${table})
    set(table_library velm_game_tables)
  endif()
  velm_add_test(${ARG_PROGRAM}
    SOURCES ${sources}
    DEPS velm_game_section${nn} ${table_library} velm_test_support ${ARG_DEPS}
    SANITIZE ${ARG_SANITIZE} ${batching})
endfunction()

# velm_linked_sections(<out> <target>...): the section libraries (velm_game_sectionNN) among the
# targets and what they link, in section order.
function(velm_linked_sections out)
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue target)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" target "${target}")
    if(target MATCHES "\\$<" OR target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(dependencies ${target} INTERFACE_LINK_LIBRARIES)
    if(dependencies)
      list(APPEND queue ${dependencies})
    endif()
  endwhile()
  list(FILTER seen INCLUDE REGEX "^velm_game_section[0-9][0-9]$")
  list(SORT seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# velm_add_fuzzer(<name> SOURCES ... [DEPS ...] CORPUS <folder> [INCLUDES ...]
#                 [READER_SOURCES ...] [READER_DEPS ...] [READER_OPTIONS ...])
# One fuzz target (a source defining LLVMFuzzerTestOneInput) built two ways.
# In every build with tests, <name>_run is the target linked with the tests' own driver
# (tests/support/src/fuzz_driver.cpp): the test <name>.corpus runs every file of the CORPUS folder
# through it once, then mutations of them for VELM_FUZZ_SECONDS at most, from the seed
# VELM_FUZZ_SEED ("random": a fresh one each run, printed first; VELM_FUZZ_SEED=<seed> in the
# environment of a run replays it), and fails on a sanitizer report, a crash or a hang, leaving the input in
# <name>-failure.hex and .input beside the program. It links DEPS, instrumented at their own scope,
# so it costs a small compile of its own: like a test's own code (velm_add_test), its sources are
# linked with the sanitizers but compiled without their checks or debug information, at -O1, since
# the mutations it tries in its seconds are its reach; every access of the readers they drive is
# still checked.
# With clang and VELM_BUILD_FUZZERS, <name> is the libFuzzer executable (FUZZING.md beside each
# target): there READER_SOURCES, the readers' own files, are compiled into it so that coverage
# reaches them, and it links READER_DEPS in place of DEPS; one without READER_SOURCES links DEPS,
# whose libraries the fuzz build instruments as a whole. READER_OPTIONS are the compile options
# of that build's readers' sources; INCLUDES apply to both.
option(VELM_BUILD_FUZZERS "Build the libFuzzer targets too (needs clang)" OFF)
set(VELM_FUZZ_SECONDS 2 CACHE STRING "Most seconds a fuzz target's test tries mutated inputs")
set(VELM_FUZZ_SEED random CACHE STRING "The seed of the fuzz targets' tests' mutations (random: a new one each run)")
function(velm_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS;INCLUDES;READER_SOURCES;READER_DEPS;READER_OPTIONS" ${ARGN})
  if(NOT ARG_CORPUS)
    message(FATAL_ERROR "velm_add_fuzzer(${name}) needs the CORPUS its test runs")
  endif()
  set(program ${name}_run)
  add_executable(${program} ${ARG_SOURCES})
  target_include_directories(${program} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${program} PRIVATE ${ARG_DEPS} velm_fuzz_driver)
  velm_apply_common(${program} SANITIZE uninstrumented)
  target_compile_options(${program} PRIVATE -O1 -g0)
  add_test(NAME ${name}.corpus
           COMMAND ${program} --corpus ${ARG_CORPUS} --seed ${VELM_FUZZ_SEED} --seconds ${VELM_FUZZ_SECONDS}
                   --report ${CMAKE_CURRENT_BINARY_DIR}/${name}-failure)
  set_tests_properties(${name}.corpus PROPERTIES LABELS fuzz TIMEOUT 120)
  # As in a test program's whole run, what an input left allocated is a fault: the leak check runs
  # at the end, after every input.
  if(VELM_SANITIZE)
    set_tests_properties(${name}.corpus PROPERTIES ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=1")
  endif()
  if(VELM_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${ARG_SOURCES} ${ARG_READER_SOURCES})
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
    if(ARG_READER_SOURCES)
      target_link_libraries(${name} PRIVATE ${ARG_READER_DEPS})
    else()
      target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    endif()
    velm_apply_common(${name})
    target_compile_options(${name} PRIVATE ${ARG_READER_OPTIONS} -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
