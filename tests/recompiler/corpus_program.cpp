#include "corpus_program.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace velm_test {
namespace {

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
    for (std::size_t i = 0; i < 4 && offset + i < program.image.size(); ++i)
        word = word << 8 | program.image[offset + i];
    return word;
}

// Whether test t of the probe's table of tests is one of the named test functions.
bool selected(const MipsProgram& probe, uint32_t t, const std::vector<std::string>& only_tests) {
    if (only_tests.empty())
        return true;
    const uint32_t entry = image_word(probe, probe.address_of("tests") + 4 * t);
    return std::any_of(only_tests.begin(), only_tests.end(), [&](const std::string& name) {
        const auto function = probe.functions.find(name);
        return function != probe.functions.end() && function->second.vram == entry;
    });
}

}  // namespace

CorpusProgram build_corpus(const std::string& optimisation, unsigned cases_per_test, unsigned repeat,
                           DivisionChecks checks, const std::vector<std::string>& only_tests) {
    std::map<std::string, std::string> sources = {{"start.S", corpus_file("start.S")},
                                                  {"harness.c", corpus_file("harness.c")},
                                                  {"functions.c", corpus_file("functions.c")},
                                                  {"corpus.h", corpus_file("corpus.h")}};
    CorpusProgram corpus;
    // A first build tells how many tests the corpus has.
    sources["cases.c"] =
        "#include \"corpus.h\"\nconst struct test_case cases[1];\nconst unsigned case_count = 0;\n"
        "const unsigned repeat_count = 1;\n";
    const MipsProgram probe = MipsCross::build(sources, MipsAbi::O32, optimisation, checks);
    if (probe.image.empty())
        return corpus;
    corpus.test_count = image_word(probe, probe.address_of("test_count"));

    std::mt19937 random(2024);
    std::string cases = "#include \"corpus.h\"\nconst struct test_case cases[] = {\n";
    for (uint32_t t = 0; t < corpus.test_count; ++t) {
        if (!selected(probe, t, only_tests))
            continue;
        for (unsigned c = 0; c < cases_per_test; ++c, ++corpus.case_count) {
            cases += fmt::format("{{{}, {{", t);
            for (unsigned w = 0; w < kInWords; ++w)
                cases += fmt::format("0x{:08X}u,", argument_word(random));
            cases += "}},\n";
        }
    }
    cases += fmt::format("}};\nconst unsigned case_count = {};\nconst unsigned repeat_count = {};\n", corpus.case_count,
                         repeat);
    sources["cases.c"] = cases;
    corpus.program = MipsCross::build(sources, MipsAbi::O32, optimisation, checks);
    return corpus;
}

}  // namespace velm_test
