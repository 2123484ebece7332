#pragma once
// The compiled C corpus of corpus/ with generated cases: random arguments, boundary words often.

#include <cstdint>
#include <string>
#include <vector>

#include "mips_cross.h"

namespace velm_test {

constexpr unsigned kCorpusResultWords = 8;

struct CorpusProgram {
    MipsProgram program;
    unsigned test_count = 0;
    unsigned case_count = 0;  // cases_per_test of each test, in test order
};

// Builds the corpus at the given optimisation with its cases run repeat times by run_cases. With
// only_tests, cases are made for the tests of those names (the corpus's t_ functions) alone.
CorpusProgram build_corpus(const std::string& optimisation, unsigned cases_per_test, unsigned repeat,
                           DivisionChecks checks = DivisionChecks::Off,
                           const std::vector<std::string>& only_tests = {});

}  // namespace velm_test
