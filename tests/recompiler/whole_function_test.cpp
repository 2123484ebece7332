// Whole compiled functions: the corpus in corpus/ built by the cross compiler, run by qemu and
// recompiled here, on the same random arguments; results and the memory they write must match
// bit for bit.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corpus_program.h"
#include "recompiled_program.h"

namespace {

using velm_test::kCorpusResultWords;
using velm_test::MipsAbi;
using velm_test::MipsCross;
using velm_test::RecompiledProgram;

constexpr unsigned kCasesPerTest = 24;

class WholeFunctions : public testing::TestWithParam<const char*> {};

TEST_P(WholeFunctions, ResultsAndWrittenMemoryMatchQemu) {
    VELM_REQUIRE_MIPS_CROSS();
    const velm_test::CorpusProgram corpus = velm_test::build_corpus(GetParam(), kCasesPerTest, 1);
    ASSERT_FALSE(corpus.program.image.empty());
    ASSERT_GE(corpus.test_count, 30u);
    const std::vector<uint8_t> expected = MipsCross::run(corpus.program, MipsAbi::O32);

    RecompiledProgram recompiled(corpus.program);
    ASSERT_TRUE(recompiled.good());
    recompiled.call("run_cases");
    const std::vector<uint8_t> actual = recompiled.read(corpus.program.address_of("results"), expected.size());
    ASSERT_EQ(expected.size(), actual.size());
    int mismatches = 0;
    constexpr unsigned kBytes = 4 * kCorpusResultWords;
    for (unsigned c = 0; c < corpus.case_count; ++c) {
        const std::size_t offset = kBytes * c;
        if (!std::equal(expected.begin() + offset, expected.begin() + offset + kBytes, actual.begin() + offset) &&
            ++mismatches <= 20) {
            std::string want, got;
            for (unsigned i = 0; i < kBytes; ++i) {
                want += fmt::format("{:02x}", expected[offset + i]);
                got += fmt::format("{:02x}", actual[offset + i]);
            }
            ADD_FAILURE() << "test " << c / kCasesPerTest << " case " << c % kCasesPerTest << ": qemu " << want
                          << ", recompiled " << got;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Optimisation, WholeFunctions, testing::Values("-O0", "-O2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(1);
                         });

}  // namespace
