# Runs one benchmark program briefly, as CI does with every benchmark: each benchmark for a minimal
# time and twice, so a figure that goes wrong from the second repetition on shows too; a benchmark
# that fixes its own amount of work reads VELM_BENCHMARK_ONCE and does a token amount. Fails on a
# crash or error exit, on a benchmark that reports an error, and on a figure that is not a number or
# is infinite. The goals themselves stay in the benchmarks' own figures, read by people, never here.
# cmake -DBENCHMARK=<program> -P run_benchmark_once.cmake
if(NOT BENCHMARK)
  message(FATAL_ERROR "BENCHMARK=<program> is required")
endif()
# The report is asked for as JSON on standard output, as a tool would read it: anything else the
# program prints there spoils it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VELM_BENCHMARK_ONCE=1 ${BENCHMARK} --benchmark_min_time=0.01 --benchmark_repetitions=2
          --benchmark_format=json
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE log)
message("${log}")
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BENCHMARK} ended with ${result}")
endif()
# The library writes a figure that is no number as a bare NaN or Infinity, which JSON has not:
# quoted, they still fail the figures' check below.
string(REGEX REPLACE ": (-?)(NaN|Infinity)([,\n])" ": \"\\1\\2\"\\3" output "${output}")
string(JSON runs ERROR_VARIABLE not_json LENGTH "${output}" benchmarks)
if(not_json)
  message(FATAL_ERROR "the report of ${BENCHMARK} on standard output is no JSON report: ${not_json}")
endif()
if(output MATCHES "\"error_occurred\": true")
  message(FATAL_ERROR "a benchmark of ${BENCHMARK} reported an error")
endif()
if(runs EQUAL 0)
  message(FATAL_ERROR "${BENCHMARK} ran no benchmark")
endif()
# The library's own coefficient of variation of a figure that is 0 in both repetitions is 0/0:
# those rows say nothing of the benchmark.
math(EXPR last "${runs} - 1")
foreach(i RANGE ${last})
  string(JSON aggregate ERROR_VARIABLE none GET "${output}" benchmarks ${i} aggregate_name)
  if(aggregate STREQUAL "cv")
    continue()
  endif()
  string(JSON row GET "${output}" benchmarks ${i})
  string(TOLOWER "${row}" lowered)
  if(lowered MATCHES "(^|[^a-z_])-?(nan|inf)([^a-z_]|$)")
    string(JSON name GET "${output}" benchmarks ${i} name)
    message(FATAL_ERROR "a figure of ${BENCHMARK} (${name}) is not a finite number: ${CMAKE_MATCH_0}")
  endif()
endforeach()
