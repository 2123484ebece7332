// Texture hashes of every rule version against XXH3 digests made outside this code: for each row
// the listed TMEM ranges and the trailer were concatenated into a file by a separate script and
// hashed with `xxhsum -H3`.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "prism/textures/texture_hash.h"

namespace prism_test {
namespace {

// The texture memory sits right before a page that may not be touched, so any read past its end
// ends the test.
class GuardedTmem {
public:
    GuardedTmem() {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t span = (sizeof(Prism::Tmem) + page_ - 1) / page_ * page_;
        size_ = span + page_;
        base_ = static_cast<std::uint8_t*>(
            mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + span, page_, PROT_NONE);
        tmem_ = reinterpret_cast<Prism::Tmem*>(base_ + span - sizeof(Prism::Tmem));
    }
    ~GuardedTmem() { munmap(base_, size_); }
    GuardedTmem(const GuardedTmem&) = delete;
    GuardedTmem& operator=(const GuardedTmem&) = delete;

    Prism::Tmem& tmem() { return *tmem_; }

private:
    std::size_t page_ = 0;
    std::size_t size_ = 0;
    std::uint8_t* base_ = nullptr;
    Prism::Tmem* tmem_ = nullptr;
};

// Byte i of the fixture is (37 i + 11 (i >> 8) + 5) mod 256, so no two nearby ranges agree.
void fillPattern(Prism::Tmem& tmem) {
    for (std::uint32_t i = 0; i < tmem.size(); ++i) {
        tmem[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8) * 11 + 5);
    }
}

struct Patch {
    std::uint32_t offset;
    std::vector<std::uint8_t> bytes;
};

struct HashCase {
    const char* name;
    std::uint8_t fmt;
    std::uint8_t siz;
    std::uint16_t line;
    std::uint16_t tmem;
    std::uint8_t palette;
    std::uint16_t width;
    std::uint16_t height;
    std::uint32_t tlut;
    std::vector<Patch> texels;
    std::vector<std::uint32_t> versions;
    std::uint64_t expected;
};

std::vector<std::uint8_t> firstSixtyFour() {
    std::vector<std::uint8_t> bytes(64);
    for (std::uint32_t i = 0; i < 64; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

const Patch kTwoEntries[] = {{0, {0x05, 0x50, 0x00, 0x55}}, {12, {0x55, 0x00, 0x05, 0x50}}};
const Patch kAllSixteen[] = {{0, {0x01, 0x23, 0x45, 0x67}}, {12, {0x89, 0xAB, 0xCD, 0xEF}}};

const HashCase kCases[] = {
    // [0, 256) + trailer: packed rows read alike under every rule.
    {"Rgba16Packed", 0, 2, 8, 0, 0, 32, 4, 0, {}, {0, 1, 2, 3, 4, 5}, 0x90fa72624061a263},
    // [24, 102): the rows and the gaps between them as one range.
    {"I8RowsAsOneRange", 4, 1, 2, 3, 0, 14, 5, 0, {}, {0, 1}, 0xc603a10692d5f3ff},
    // [24 + 16 i, 38 + 16 i) for rows 0..4.
    {"I8RowByRow", 4, 1, 2, 3, 0, 14, 5, 0, {}, {2, 3}, 0x754e1b2759e1dc01},
    // Odd rows o: [o, o + 10) then [o + 12, o + 16).
    {"I8OddRowsSwapped", 4, 1, 2, 3, 0, 14, 5, 0, {}, {4, 5}, 0xe9f1cdf0f41f9712},
    // [4000, 4096) then [0, 32).
    {"WrapsToTheStart", 0, 2, 4, 500, 0, 16, 4, 0, {}, {0, 1, 5}, 0xd4a7b4afe7ce3da3},
    // [4040, 4072), [4080, 4096), [0, 16), [24, 56), [64, 96).
    {"RowWrapsToTheStart", 0, 2, 5, 505, 0, 16, 4, 0, {}, {2, 3, 4, 5}, 0xa2c8a73b6d190af6},
    // [80, 128) then [2128, 2176).
    {"Rgba32BothHalvesPacked", 0, 3, 4, 10, 0, 8, 2, 0, {}, {0, 1}, 0x325141c9184108d3},
    // [80, 96), [112, 128), [2128, 2144), [2160, 2176).
    {"Rgba32BothHalvesByRow", 0, 3, 4, 10, 0, 8, 2, 0, {}, {2, 3, 4, 5}, 0x174f35cff994ac44},
    // Texels [0, 4), [8, 12); palette 3 whole: [2432, 2560).
    {"Ci4WholePaletteUnswapped",
     2,
     0,
     1,
     0,
     3,
     8,
     2,
     0x8000,
     {kTwoEntries[0], kTwoEntries[1]},
     {2, 3},
     0x6ca35547639a128e},
    // Texels [0, 4), [12, 16); palette [2432, 2560).
    {"Ci4WholePalette", 2, 0, 1, 0, 3, 8, 2, 0x8000, {kTwoEntries[0], kTwoEntries[1]}, {4}, 0xb6ae4242e5190a01},
    // Texels [0, 4), [12, 16); entries 0 and 5 only: [2432, 2440), [2472, 2480).
    {"Ci4UsedEntriesOnly", 2, 0, 1, 0, 3, 8, 2, 0x8000, {kTwoEntries[0], kTwoEntries[1]}, {5}, 0x32f30b835b3d2190},
    // All 16 entries named: [2432, 2560) as one range.
    {"Ci4AllEntriesUsed", 2, 0, 1, 0, 3, 8, 2, 0x8000, {kAllSixteen[0], kAllSixteen[1]}, {5}, 0x2208c17b3deee0b1},
    // Texels [0, 8); entries 0, 3, 64, 65, 130, 200, 255 at 2048 + 8 e, the last one ending TMEM.
    {"Ci8UsedEntriesInOrder",
     2,
     1,
     1,
     0,
     0,
     8,
     1,
     0xC000,
     {{0, {3, 64, 65, 200, 3, 130, 255, 0}}},
     {5},
     0x9f2d23218b94de9a},
    // Texels 0..63: the first usage word full, so [2048, 2560) as one range.
    {"Ci8FullUsageWord", 2, 1, 8, 0, 0, 64, 1, 0xC000, {{0, firstSixtyFour()}}, {5}, 0x91a2309b4b20ce17},
};

class TextureHashTest : public testing::TestWithParam<HashCase> {
protected:
    Prism::TileDescriptor tile() const {
        const HashCase& c = GetParam();
        Prism::TileDescriptor tile;
        tile.fmt = c.fmt;
        tile.siz = c.siz;
        tile.line = c.line;
        tile.tmem = c.tmem;
        tile.palette = c.palette;
        // Fields outside the hash carry values that would change it if they were read.
        tile.cms = 1;
        tile.masks = 5;
        tile.uls = 12;
        tile.lrt = 124;
        return tile;
    }

    Prism::Tmem& preparedTmem() {
        Prism::Tmem& tmem = guarded.tmem();
        fillPattern(tmem);
        for (const Patch& patch : GetParam().texels) {
            std::memcpy(tmem.data() + patch.offset, patch.bytes.data(), patch.bytes.size());
        }
        return tmem;
    }

    GuardedTmem guarded;
};

TEST_P(TextureHashTest, EqualsTheDigestOfTheReferenceBytes) {
    const HashCase& c = GetParam();
    const Prism::Tmem& tmem = preparedTmem();
    for (std::uint32_t version : c.versions) {
        EXPECT_EQ(Prism::hashTMEM(tmem, tile(), c.width, c.height, c.tlut, version), c.expected)
            << "version " << version;
    }
}

TEST_P(TextureHashTest, VersionsZeroAndOneAgree) {
    const HashCase& c = GetParam();
    const Prism::Tmem& tmem = preparedTmem();
    EXPECT_EQ(Prism::hashTMEM(tmem, tile(), c.width, c.height, c.tlut, 0),
              Prism::hashTMEM(tmem, tile(), c.width, c.height, c.tlut, 1));
}

INSTANTIATE_TEST_SUITE_P(Tiles, TextureHashTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HashCase>& info) { return info.param.name; });

TEST(TextureHash, PaletteBytesNoTexelNamesStayOutOfTheCurrentHash) {
    Prism::Tmem tmem;
    fillPattern(tmem);
    std::memcpy(tmem.data(), kTwoEntries[0].bytes.data(), 4);
    std::memcpy(tmem.data() + 12, kTwoEntries[1].bytes.data(), 4);
    Prism::TileDescriptor tile;
    tile.fmt = 2;
    tile.line = 1;
    tile.palette = 3;
    const std::uint64_t before = Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 5);
    const std::uint64_t olderBefore = Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 4);
    tmem[2432 + 8 * 7] ^= 0xFF;  // entry 7, which no texel names
    EXPECT_EQ(Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 5), before);
    EXPECT_NE(Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 4), olderBefore);
}

TEST(TextureHash, ReplacementKeyIsSourceIndexThenPath) {
    // 00 00 00 00 61 2E 70 6E 67 through xxhsum -H3.
    EXPECT_EQ(Prism::hashReplacementKey(0, "a.png"), 0x60dcbd0037c33cb1u);
}

}  // namespace
}  // namespace prism_test
