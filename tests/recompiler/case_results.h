#pragma once
// Recompiled results against qemu's, as the corpus's run_cases lays them out: kCorpusResultWords
// words per case, the cases of each test one after another.

#include <cstdint>
#include <vector>

namespace velm_test {

// Adds a test failure for each of the first 20 cases that differ, naming its test and case with
// both results, and returns how many differ (the sizes must match, which is a failure too).
unsigned expect_cases_match(const std::vector<uint8_t>& qemu, const std::vector<uint8_t>& recompiled,
                            unsigned cases_per_test);

}  // namespace velm_test
