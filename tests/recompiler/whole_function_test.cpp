// Whole compiled functions: the corpus in corpus/ built by the cross compiler, run by qemu and
// recompiled here, on the same random arguments; results and the memory they write must match
// bit for bit.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "mips_cross.h"
#include "recompiled_program.h"

namespace {

using velm_test::MipsAbi;
using velm_test::MipsCross;
using velm_test::MipsProgram;
using velm_test::RecompiledProgram;

constexpr unsigned kCasesPerTest = 24;
constexpr unsigned kResultWords = 8;
constexpr unsigned kInWords = 8;

std::string corpus_file(const std::string& name) {
    std::ifstream file(std::string(VELM_RECOMPILER_CORPUS) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Boundary words often, random words otherwise. A word that would be a float NaN loses a bit of
// its exponent: the console traps on NaN operands and the two executors' NaN results differ.
uint32_t argument_word(std::mt19937& random) {
    static constexpr uint32_t kBoundaries[] = {0,  1,          2,          0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 31,
                                               32, 0x3F800000, 0xBF800000, 0x00000010, 0x00800000, 0x40490FDB};
    const uint32_t pick = random() % 4;
    uint32_t word = pick == 0 ? kBoundaries[random() % std::size(kBoundaries)] : pick == 1 ? random() % 200 : random();
    if ((word & 0x7F800000) == 0x7F800000)
        word ^= 0x40000000;
    return word;
}

uint32_t image_word(const MipsProgram& program, uint32_t vram) {
    const std::size_t offset = vram - program.base_vram;
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word = word << 8 | program.image.at(offset + i);
    return word;
}

std::map<std::string, std::string> corpus_sources() {
    return {{"start.S", corpus_file("start.S")},
            {"harness.c", corpus_file("harness.c")},
            {"functions.c", corpus_file("functions.c")},
            {"corpus.h", corpus_file("corpus.h")}};
}

class WholeFunctions : public testing::TestWithParam<const char*> {};

TEST_P(WholeFunctions, ResultsAndWrittenMemoryMatchQemu) {
    VELM_REQUIRE_MIPS_CROSS();
    auto sources = corpus_sources();
    // A first build tells how many tests the corpus has.
    sources["cases.c"] = "#include \"corpus.h\"\nconst struct test_case cases[1];\nconst unsigned case_count = 0;\n";
    const MipsProgram probe = MipsCross::build(sources, MipsAbi::O32, GetParam());
    ASSERT_FALSE(probe.image.empty());
    const uint32_t test_count = image_word(probe, probe.address_of("test_count"));
    ASSERT_GE(test_count, 30u);

    std::mt19937 random(2024);
    std::string cases = "#include \"corpus.h\"\nconst struct test_case cases[] = {\n";
    unsigned case_count = 0;
    for (uint32_t t = 0; t < test_count; ++t) {
        for (unsigned c = 0; c < kCasesPerTest; ++c, ++case_count) {
            cases += fmt::format("{{{}, {{", t);
            for (unsigned w = 0; w < kInWords; ++w)
                cases += fmt::format("0x{:08X}u,", argument_word(random));
            cases += "}},\n";
        }
    }
    cases += fmt::format("}};\nconst unsigned case_count = {};\n", case_count);
    sources["cases.c"] = cases;
    const MipsProgram program = MipsCross::build(sources, MipsAbi::O32, GetParam());
    ASSERT_FALSE(program.image.empty());
    const std::vector<uint8_t> expected = MipsCross::run(program, MipsAbi::O32);

    RecompiledProgram recompiled(program);
    ASSERT_TRUE(recompiled.good());
    recompiled.call("run_cases");
    const std::vector<uint8_t> actual = recompiled.read(program.address_of("results"), expected.size());
    ASSERT_EQ(expected.size(), actual.size());
    int mismatches = 0;
    for (unsigned c = 0; c < case_count; ++c) {
        const std::size_t offset = 4 * kResultWords * c;
        if (!std::equal(expected.begin() + offset, expected.begin() + offset + 4 * kResultWords,
                        actual.begin() + offset) &&
            ++mismatches <= 20) {
            std::string want, got;
            for (unsigned i = 0; i < 4 * kResultWords; ++i) {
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
