// The main of every test program (test_support/each_case.h).

#include "test_support/each_case.h"

int main(int argc, char** argv) { return test_support::run_test_program(argc, argv); }
