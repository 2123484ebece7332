// Whole compiled functions: the corpus in corpus/ built by the cross compiler, run by qemu and
// recompiled here, on the same random arguments; results and the memory they write must match
// bit for bit. Where the recompiler departs from the console by design (conversions out of the
// integer range, the compiler's division traps), its own results are checked.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "case_results.h"
#include "corpus_program.h"
#include "recompiled_program.h"

namespace {

using velm_test::MipsAbi;
using velm_test::MipsCross;
using velm_test::RecompiledProgram;
using velm_test::Refusal;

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
    EXPECT_EQ(velm_test::expect_cases_match(expected, actual, kCasesPerTest), 0u);
}

// A value outside the integer range converts to the host conversion's invalid result,
// 0x80000000, where the console gives 0x7FFFFFFF; values inside it convert toward zero.
TEST_P(WholeFunctions, ConversionsOutOfTheIntegerRangeGiveTheHostsInvalidResult) {
    VELM_REQUIRE_MIPS_CROSS();
    const velm_test::CorpusProgram corpus = velm_test::build_corpus(GetParam(), 1, 1);
    ASSERT_FALSE(corpus.program.image.empty());
    RecompiledProgram recompiled(corpus.program);
    ASSERT_TRUE(recompiled.good());
    struct Single {
        uint32_t bits;
        uint32_t result;
    };
    const Single singles[] = {
        {0x4F000000, 0x80000000},  // 2^31
        {0x4F32D05E, 0x80000000},  // 3e9
        {0xCF32D05E, 0x80000000},  // -3e9
        {0xCF000001, 0x80000000},  // just below -2^31
        {0x7F800000, 0x80000000},  // infinity
        {0xFF800000, 0x80000000},  // minus infinity
        {0x4EFFFFFF, 0x7FFFFF80},  // the largest single below 2^31
        {0xCF000000, 0x80000000},  // -2^31 itself
        {0xC0FCCCCD, 0xFFFFFFF9},  // -7.9
    };
    for (const Single& c : singles) {
        const guest_context ctx = recompiled.call("float_bits_to_int", {c.bits});
        EXPECT_EQ(static_cast<uint32_t>(ctx.r[2]), c.result) << std::hex << c.bits;
    }
    struct Double {
        uint64_t bits;
        uint32_t result;
    };
    const Double doubles[] = {
        {0x41E0000000000000, 0x80000000},  // 2^31
        {0xC1E0000000200000, 0x80000000},  // -2^31 - 1
        {0x7E37E43C8800759C, 0x80000000},  // 1e300
        {0x41DFFFFFFFF9999A, 0x7FFFFFFF},  // 2147483647.9
    };
    for (const Double& c : doubles) {
        const guest_context ctx = recompiled.call("double_bits_to_int", {c.bits >> 32, c.bits & 0xFFFFFFFF});
        EXPECT_EQ(static_cast<uint32_t>(ctx.r[2]), c.result) << std::hex << c.bits;
    }
}

// Built with the compiler's defaults, every division is followed by a trap on a zero divisor
// (teq), which the recompiler refuses: the console's code never has one.
TEST_P(WholeFunctions, TheCompilersDivisionTrapsAreRefused) {
    VELM_REQUIRE_MIPS_CROSS();
    const velm_test::CorpusProgram corpus =
        velm_test::build_corpus(GetParam(), 1, 1, velm_test::DivisionChecks::CompilerDefault);
    ASSERT_FALSE(corpus.program.image.empty());
    testing::internal::CaptureStderr();
    const RecompiledProgram recompiled(corpus.program, Refusal::Expected);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(recompiled.good());
    EXPECT_NE(messages.find("Unhandled instruction: teq\n"), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Optimisation, WholeFunctions, testing::Values("-O0", "-O2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(1);
                         });

}  // namespace
