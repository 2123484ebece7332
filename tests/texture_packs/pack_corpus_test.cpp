// Every input the texture-pack fuzzers kept is read again here, under the sanitizers of the build:
// a reader change that crashes or reads out of bounds on any of them fails this test.
#include "fuzz/pack_fuzz_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

void readCorpus(const char* folder, void (*reader)(const std::uint8_t*, std::size_t)) {
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator{std::filesystem::path{VELM_PACKS_CORPUS} / folder}) {
        std::ifstream in{entry.path(), std::ios::binary};
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        reader(bytes.data(), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

TEST(PackCorpus, ZipArchives) { readCorpus("zip", packs_fuzz::readZip); }
TEST(PackCorpus, Databases) { readCorpus("database", packs_fuzz::readDatabase); }
TEST(PackCorpus, Images) { readCorpus("dds", packs_fuzz::readImage); }
TEST(PackCorpus, LowMipCaches) { readCorpus("low_mip", packs_fuzz::readLowMip); }

}  // namespace
