// Tile sampling in the ubershader: a 4x4 texture of distinct texels drawn one texel per pixel
// over an 8x8 target, so every pixel beyond the tile shows how the axis was wrapped, mirrored or
// clamped.

#include <gtest/gtest.h>

#include "raster_fixture.h"

namespace prism_test {
namespace {

std::array<uint8_t, 4> texel(int x, int y) {
    return {uint8_t(x * 40 + 10), uint8_t(y * 50 + 20), uint8_t(x * 10 + y * 20 + 5), 255};
}

std::vector<uint8_t> distinctTexels() {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            const auto t = texel(x, y);
            bytes.insert(bytes.end(), t.begin(), t.end());
        }
    }
    return bytes;
}

// TEXEL0 (or with texel 2, TEXEL1) straight through both the combiner and the blender.
RasterDraw texelDraw(uint32_t omH, uint32_t texel = 1) {
    RasterDraw d;
    d.description = {(8u << 5) | 16u, (8u << 24) | (7u << 21) | (7u << 18) | (texel << 6) | (7u << 3) | texel, 0, omH,
                     1u << 3};
    return d;
}

struct AddressCase {
    const char* name;
    uint32_t mask;  // 1 << mask, 0 for none
    uint32_t clampMirror;
    float shiftScale;
    float ul, lr;  // 10.2
    // The texel each of the eight pixel columns reads, worked out by hand.
    std::array<int, 8> columns;
};

class RasterAddressingTest : public RasterTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(RasterAddressingTest, PointSamplesTheAddressedTexel) {
    const AddressCase& k = GetParam();
    Prism::RDPTile tile;
    tile.masks = tile.maskt = k.mask;
    tile.cms = tile.cmt = k.clampMirror;
    tile.shifts = tile.shiftt = k.shiftScale;
    tile.uls = tile.ult = k.ul;
    tile.lrs = tile.lrt = k.lr;
    setTiles({{tile, 4, 4, distinctTexels()}});
    clearTarget({0, 0, 0, 0}, 1.0f);
    draw(texelDraw(0));
    const auto pixels = readColor();
    for (uint32_t y = 0; y < kSize; y++) {
        for (uint32_t x = 0; x < kSize; x++) {
            const auto expected = texel(k.columns[x], k.columns[y]);
            for (int ch = 0; ch < 4; ch++) {
                ASSERT_EQ(pixels[(y * kSize + x) * 4 + ch], expected[ch]) << "pixel " << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, RasterAddressingTest,
                         testing::Values(AddressCase{"Wrap", 4, 0, 1.0f, 0, 12, {0, 1, 2, 3, 0, 1, 2, 3}},
                                         AddressCase{"Mirror", 4, 1, 1.0f, 0, 12, {0, 1, 2, 3, 3, 2, 1, 0}},
                                         AddressCase{"ClampWithoutMask", 0, 2, 1.0f, 0, 12, {0, 1, 2, 3, 3, 3, 3, 3}},
                                         AddressCase{"ClampBeforeMask", 2, 2, 1.0f, 0, 8, {0, 1, 0, 0, 0, 0, 0, 0}},
                                         AddressCase{"ShiftHalves", 4, 0, 0.5f, 0, 12, {0, 0, 1, 1, 2, 2, 3, 3}},
                                         AddressCase{"UpperLeftCorner", 0, 2, 1.0f, 4, 16, {0, 0, 1, 2, 3, 3, 3, 3}}),
                         [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// A second tile of its own size, texels, shift and mask: 2 x 2 texels, each shown over two pixels,
// wrapping every two texels.
std::array<uint8_t, 4> secondTexel(int x, int y) {
    return {uint8_t(200 - 30 * x), uint8_t(60 * y + 30), uint8_t(90 + 7 * x + 11 * y), 255};
}

TEST_F(RasterTest, EachTileAddressesWithItsOwnRecordAndTexture) {
    Prism::RDPTile first;
    first.masks = first.maskt = 4;
    first.shifts = first.shiftt = 1.0f;
    first.lrs = first.lrt = 12;
    Prism::RDPTile second;
    second.masks = second.maskt = 2;
    second.shifts = second.shiftt = 0.5f;
    second.lrs = second.lrt = 4;
    std::vector<uint8_t> secondTexels;
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 2; x++) {
            const auto t = secondTexel(x, y);
            secondTexels.insert(secondTexels.end(), t.begin(), t.end());
        }
    }
    setTiles({{first, 4, 4, distinctTexels()}, {second, 2, 2, secondTexels}});
    const struct {
        uint32_t texel;
        std::array<int, 8> columns;  // the texel each pixel column and row reads, worked out by hand
        std::array<uint8_t, 4> (*texels)(int, int);
    } cases[] = {
        {1, {0, 1, 2, 3, 0, 1, 2, 3}, texel},
        {2, {0, 0, 1, 1, 0, 0, 1, 1}, secondTexel},
    };
    for (const auto& k : cases) {
        clearTarget({0, 0, 0, 0}, 1.0f);
        draw(texelDraw(0, k.texel));
        const auto pixels = readColor();
        for (uint32_t y = 0; y < kSize; y++) {
            for (uint32_t x = 0; x < kSize; x++) {
                const auto expected = k.texels(k.columns[x], k.columns[y]);
                for (int ch = 0; ch < 4; ch++) {
                    ASSERT_EQ(pixels[(y * kSize + x) * 4 + ch], expected[ch])
                        << "texel " << k.texel << ", pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(RasterTest, BilinearBlendsThreeTexelsWithFiveBitFractions) {
    Prism::RDPTile tile;
    tile.masks = tile.maskt = 4;
    tile.shifts = tile.shiftt = 1.0f;
    tile.lrs = tile.lrt = 12;
    setTiles({{tile, 4, 4, distinctTexels()}});
    clearTarget({0, 0, 0, 0}, 1.0f);
    RasterDraw d = texelDraw(2u << 12);
    d.st = {0.5f, 0.25f};  // fractions 16 and 8 of 32: the upper-left triangle
    draw(d);
    const auto pixels = readColor();
    // T00 (10, 20, 5), T10 (50, 20, 15), T01 (10, 70, 25):
    // r 10 + (16 x 40 + 16) >> 5 = 30; g 20 + (8 x 50 + 16) >> 5 = 33; b 5 + (16 x 10 + 8 x 20 + 16) >> 5 = 15.
    EXPECT_EQ(pixels[0], 30);
    EXPECT_EQ(pixels[1], 33);
    EXPECT_EQ(pixels[2], 15);
    // Pixel (2, 2) lies in the lower-right triangle once both fractions pass half: st (2.75, 2.5),
    // fractions 24 and 16; T11 (3, 3) = (130, 170, 95), T01 (2, 3) = (90, 170, 85), T10 (3, 2) = (130, 120, 75).
    // r 130 + (8 x -40 + 16 x 0 + 16) >> 5 = 130 - 10 = 120; g 170 + (8 x 0 + 16 x -50 + 16) >> 5 = 170 - 25 = 145;
    // b 95 + (8 x -10 + 16 x -20 + 16) >> 5 = 95 - 12 = 83.
    d.st = {0.75f, 0.5f};
    clearTarget({0, 0, 0, 0}, 1.0f);
    draw(d);
    const auto lower = readColor();
    const size_t p = (2 * kSize + 2) * 4;
    EXPECT_EQ(lower[p], 120);
    EXPECT_EQ(lower[p + 1], 145);
    EXPECT_EQ(lower[p + 2], 83);
}

// Coverage times alpha: texel column x has alpha 0, 31, 32, 255, so the eight coverage samples
// scaled by it leave none, none, one and all. A pixel left without coverage keeps the target's
// colour; the others show their texel. Without coverage times alpha every texel is written.
std::array<uint8_t, 4> edgeTexel(int x, int y) {
    constexpr uint8_t kAlphas[] = {0, 31, 32, 255};
    return {uint8_t(x * 50 + 20), uint8_t(y * 40 + 30), uint8_t(x * 20 + y * 10 + 40), kAlphas[x]};
}

TEST_F(RasterTest, CoverageTimesAlphaLeavesPixelsWithoutCoverageUnwritten) {
    Prism::RDPTile tile;
    tile.masks = tile.maskt = 4;
    tile.shifts = tile.shiftt = 1.0f;
    tile.lrs = tile.lrt = 12;
    std::vector<uint8_t> texels;
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            const auto t = edgeTexel(x, y);
            texels.insert(texels.end(), t.begin(), t.end());
        }
    }
    setTiles({{tile, 4, 4, texels}});
    const std::array<uint8_t, 4> background{7, 77, 177, 0};
    const struct {
        const char* name;
        uint32_t omL;
        std::array<bool, 4> written;  // by texel column
    } cases[] = {
        // Anti-aliased texture edge: coverage times alpha, alpha from coverage, image read.
        {"texture edge", 0x00553048, {false, false, true, true}},
        {"coverage times alpha alone", 0x00551000, {false, false, true, true}},
        {"opaque surface", 0x00550000, {true, true, true, true}},
    };
    for (const auto& k : cases) {
        clearTarget(background, 1.0f);
        RasterDraw d = texelDraw(0);
        d.description.omL = k.omL;
        draw(d);
        const auto pixels = readColor();
        for (uint32_t y = 0; y < kSize; y++) {
            for (uint32_t x = 0; x < kSize; x++) {
                const bool written = k.written[x % 4];
                const auto expected = written ? edgeTexel(x % 4, y % 4) : background;
                for (int ch = 0; ch < (written ? 3 : 4); ch++) {
                    ASSERT_EQ(pixels[(y * kSize + x) * 4 + ch], expected[ch]) << k.name << ", pixel " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace prism_test
