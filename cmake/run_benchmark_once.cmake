# Runs one benchmark program briefly, as CI does with every benchmark: each benchmark for a minimal
# time and twice, so a figure that goes wrong from the second repetition on shows too; a benchmark
# that fixes its own amount of work reads VELM_BENCHMARK_ONCE and does a token amount. Fails on a
# crash or error exit, on a benchmark that reports an error, and on a figure that is not a number or
# is infinite. The goals themselves stay in the benchmarks' own figures, read by people, never here.
# cmake -DBENCHMARK=<program> -P run_benchmark_once.cmake
if(NOT BENCHMARK)
  message(FATAL_ERROR "BENCHMARK=<program> is required")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VELM_BENCHMARK_ONCE=1 ${BENCHMARK} --benchmark_min_time=0.01 --benchmark_repetitions=2
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BENCHMARK} ended with ${result}")
endif()
if(output MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "a benchmark of ${BENCHMARK} reported an error")
endif()
# The library's own coefficient of variation of a figure that is 0 in both repetitions is 0/0:
# those rows say nothing of the benchmark.
string(REGEX REPLACE "\n[^\n ]*_cv [^\n]*" "" figures "\n${output}")
string(TOLOWER "${figures}" lowered)
if(lowered MATCHES "(^|[^a-z_])-?(nan|inf)([^a-z_]|$)")
  message(FATAL_ERROR "a figure of ${BENCHMARK} is not a finite number: ${CMAKE_MATCH_0}")
endif()
