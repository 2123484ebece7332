# Shared compile settings and helpers for every target of the project.

# Float and double steps must round exactly as the console's instructions do: no contraction into
# fused multiply-adds, no fast-math reassociation.
set(VELM_COMMON_OPTIONS -ffp-contract=off -fno-fast-math -fno-strict-aliasing -Wall -Wextra)
set(VELM_COMMON_LINK_OPTIONS)
if(VELM_SANITIZE)
  # float-cast-overflow is not part of "undefined": a NaN or out-of-range float converted to an
  # integer (a screen position, a guest value past guest_arith.h) must fail the tests too.
  list(APPEND VELM_COMMON_OPTIONS -fsanitize=address,undefined,float-cast-overflow
       -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  list(APPEND VELM_COMMON_LINK_OPTIONS -fsanitize=address,undefined,float-cast-overflow)
endif()
if(VELM_THREAD_SANITIZE)
  list(APPEND VELM_COMMON_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
  list(APPEND VELM_COMMON_LINK_OPTIONS -fsanitize=thread)
endif()

function(velm_apply_common target)
  target_compile_options(${target} PRIVATE ${VELM_COMMON_OPTIONS})
  target_link_options(${target} PRIVATE ${VELM_COMMON_LINK_OPTIONS})
endfunction()

# velm_add_library(<name> SOURCES ... [DEPS ...])
# A static library whose public headers live in <folder>/include.
function(velm_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velm_apply_common(${name})
endfunction()

# velm_add_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest executable. Every test case runs in a process of its own, because the runtime's
# state is process-wide, exactly as on the console. The tests' own code is optimised less than the
# code under test: its speed hardly matters, and -O2 on thousands of expanded assertions is most of
# the suite's build time. Rounding does not change with it (no contraction, SSE arithmetic).
function(velm_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  velm_apply_common(${name})
  target_compile_options(${name} PRIVATE -O1)
  # The limit tools/test.sh gives: a shader build on the software driver can take minutes under
  # ThreadSanitizer on a loaded machine, and a hang still ends there.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES PROPERTIES TIMEOUT 300)
endfunction()

# velm_add_benchmark(<name> SOURCES ... [DEPS ...])
function(velm_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  velm_apply_common(${name})
endfunction()

# velm_add_section_tests(<NN> [PROGRAM <name>] SOURCES ... [DEPS ...])
# A test program of section NN's translated code on the one section fixture: it links the section's
# library, the section table, the shared test support and only the further DEPS its tests need
# (the renderer for a test that walks display lists through it, say). sectionNN_tests, the section's
# main program, also runs the check of the section's definition velm_add_section generates; a
# PROGRAM of another name is a further program of the section's tests.
function(velm_add_section_tests nn)
  cmake_parse_arguments(ARG "" "PROGRAM" "SOURCES;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(NOT ARG_PROGRAM)
    set(ARG_PROGRAM section${nn}_tests)
    get_target_property(definition_test velm_game_section${nn} VELM_DEFINITION_TEST)
    list(APPEND sources ${definition_test})
  endif()
  velm_add_test(${ARG_PROGRAM}
    SOURCES ${sources}
    DEPS velm_game_section${nn} velm_game velm_test_support ${ARG_DEPS})
endfunction()
