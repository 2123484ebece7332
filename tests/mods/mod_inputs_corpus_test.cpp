// Every input the fuzzers of the mod readers kept is read again here, under the sanitizers of the
// build: a reader change that crashes, reads out of bounds or answers outside its result codes on
// any of them fails this test.
#include "fuzz/mod_input_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Corpus {
    const char* name;
    bool (*read)(std::span<const std::uint8_t>);
};

class ModInputsCorpus : public testing::TestWithParam<Corpus> {};

TEST_P(ModInputsCorpus, EveryKeptInputIsReadSafely) {
    const auto& c = GetParam();
    const std::filesystem::path corpus = std::filesystem::path{VELM_MOD_INPUTS_CORPUS} / c.name;
    std::size_t inputs = 0;
    std::size_t accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator{corpus}) {
        std::ifstream in{entry.path(), std::ios::binary};
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bool read = false;
        EXPECT_NO_THROW(read = c.read(bytes)) << entry.path();
        ++inputs;
        accepted += read;
    }
    EXPECT_GT(inputs, 0u);
    EXPECT_GT(accepted, 0u) << "the corpus has lost its valid inputs";
}

INSTANTIATE_TEST_SUITE_P(Readers, ModInputsCorpus,
                         testing::Values(Corpus{"manifest", mods_test::read_manifest_fuzz_input},
                                         Corpus{"mod_list", mods_test::read_mod_list_fuzz_input},
                                         Corpus{"bps_patch", mods_test::read_bps_fuzz_input}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
