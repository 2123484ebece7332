# Writes the CTest cost of a test program's <program>.each entry: its number of cases, past every
# whole run's cost, so that on a fresh build (no record of the entries' times yet) the entries that
# start a process per case begin first, the ones with the most cases before the others.
# cmake -DPROGRAM=<test program> -DTEST=<entry> -DOUT=<file> -P each_case_cost.cmake
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status
                ERROR_QUIET TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status})")
endif()
# A case is a listed line that begins with two spaces; its suite's line does not.
string(REGEX MATCHALL "(^|\n)  [^\n]+" cases "${listing}")
list(LENGTH cases count)
math(EXPR cost "1000 + ${count}")
file(WRITE ${OUT} "set_tests_properties(${TEST} PROPERTIES COST ${cost})\n")
