// Every input the symbol reader's fuzzer kept is read again here, under the sanitizers of the
// build: a reader change that crashes, reads out of bounds or answers outside its result codes on
// any of them fails this test.
#include "fuzz/mod_symbols_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(ModSymbolsCorpus, EveryKeptInputIsReadSafely) {
    const std::filesystem::path corpus{VELM_MOD_SYMBOLS_CORPUS};
    std::size_t inputs = 0;
    std::size_t read_whole = 0;
    for (const auto& entry : std::filesystem::directory_iterator{corpus}) {
        std::ifstream in{entry.path(), std::ios::binary};
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto result = mods_test::read_fuzz_input(bytes);
        EXPECT_GE(static_cast<int>(result), 0) << entry.path();
        EXPECT_LE(static_cast<int>(result), static_cast<int>(mipsgen::ModSymbolsResult::OverlappingFunctions))
            << entry.path();
        ++inputs;
        read_whole += result == mipsgen::ModSymbolsResult::Success;
    }
    EXPECT_GT(inputs, 0u);
    EXPECT_GT(read_whole, 0u) << "the corpus has lost its valid symbol files";
}

}  // namespace
