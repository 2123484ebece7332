// Every input the texture-pack fuzzers kept is read again here, under the sanitizers of the build:
// a reader change that crashes or reads out of bounds on any of them fails this test.
#include "fuzz/pack_fuzz_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void readCorpus(const char* folder, void (*reader)(const std::uint8_t*, std::size_t)) {
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator{std::filesystem::path{VELM_PACKS_CORPUS} / folder}) {
        const Bytes bytes = readBytes(entry.path());
        reader(bytes.data(), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0u);
}

Bytes seed(const char* folder, const char* name) {
    return readBytes(std::filesystem::path{VELM_PACKS_CORPUS} / folder / name);
}

TEST(PackCorpus, ZipArchives) { readCorpus("zip", packs_fuzz::readZip); }
TEST(PackCorpus, Databases) { readCorpus("database", packs_fuzz::readDatabase); }
TEST(PackCorpus, Images) { readCorpus("dds", packs_fuzz::readImage); }
TEST(PackCorpus, LowMipCaches) { readCorpus("low_mip", packs_fuzz::readLowMip); }

// The seeds the corpora start from: small files that state large sizes are refused from what they
// state, before anything that size is allocated; the real image beside them decodes.
TEST(PackCorpus, SeedsStatingLargeSizesAreRefused) {
    for (const char* name : {"claims-380mib.zip", "claims-shared-stream.zip"}) {
        const Bytes zip = seed("zip", name);
        ASSERT_FALSE(zip.empty()) << name;
        Prism::ZipEntryMap entries;
        const bool indexed = Prism::indexZipArchive(zip.data(), zip.size(), "", entries);
        EXPECT_TRUE(!indexed || entries.empty()) << name;
    }
    for (const char* name : {"claims-16384x16384.png", "claims-16384x16384.dds", "idat-claims-2gib.png"}) {
        const Bytes image = seed("dds", name);
        ASSERT_FALSE(image.empty()) << name;
        EXPECT_FALSE(Prism::decodeReplacementImage(image.data(), image.size())) << name;
    }
    const Bytes png = seed("dds", "png-3x2.png");
    const auto decoded = Prism::decodeReplacementImage(png.data(), png.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3u);
    const Bytes lowMip = seed("low_mip", "claims-16384x16384.bin");
    ASSERT_FALSE(lowMip.empty());
    std::unordered_map<std::string, Prism::LowMipEntry> lowMipEntries;
    const bool read = Prism::readLowMipCache(lowMip.data(), lowMip.size(), {}, lowMipEntries);
    EXPECT_TRUE(!read || lowMipEntries.empty());
}

}  // namespace
