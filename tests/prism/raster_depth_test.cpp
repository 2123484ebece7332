// Depth compare and update, alpha compare and coverage in the ubershader: a near draw, then a
// far one over it in the mode under test.

#include <gtest/gtest.h>

#include "raster_fixture.h"

namespace prism_test {
namespace {

constexpr uint32_t kZCompare = 0x10, kZUpdate = 0x20, kAlphaCompare = 0x1, kCoverageSave = 0x300;

// SHADE straight through the combiner; the blender passes it.
RasterDraw shadeDraw(uint32_t omL, std::array<float, 4> shade, float depth) {
    RasterDraw d;
    d.description = {(8u << 5) | 16u, (8u << 24) | (7u << 21) | (7u << 18) | (4u << 6) | (7u << 3) | 4u, omL, 0,
                     1u << 3};
    d.shade = shade;
    d.depth = depth;
    return d;
}

struct DepthCase {
    const char* name;
    uint32_t farMode;
    float blendAlpha;  // alpha compare threshold
    std::array<uint8_t, 4> expected;
};

class RasterDepthTest : public RasterTest, public testing::WithParamInterface<DepthCase> {};

// Near: (51, 102, 153, 204) at depth 0.25 with compare and update; far: (255, 0, 128, 100) at 0.75.
TEST_P(RasterDepthTest, TheFarDrawShowsOnlyWhereItsModeLetsIt) {
    const DepthCase& k = GetParam();
    clearTarget({0, 0, 0, 0}, 1.0f);
    draw(shadeDraw(kZCompare | kZUpdate, {0.2f, 0.4f, 0.6f, 0.8f}, 0.25f));
    RasterDraw far = shadeDraw(k.farMode, {1.0f, 0.0f, 128 / 255.0f, 100 / 255.0f}, 0.75f);
    far.params.blendColor = {0, 0, 0, k.blendAlpha};
    draw(far);
    const auto pixels = readColor();
    for (uint32_t p = 0; p < kSize * kSize; p++) {
        for (int ch = 0; ch < 4; ch++) {
            ASSERT_EQ(pixels[p * 4 + ch], k.expected[ch]) << "pixel " << p << " channel " << ch;
        }
    }
}

const std::array<uint8_t, 4> kNear{51, 102, 153, 255}, kFar{255, 0, 128, 255};
INSTANTIATE_TEST_SUITE_P(Modes, RasterDepthTest,
                         testing::Values(DepthCase{"CompareHidesIt", kZCompare, 0.0f, kNear},
                                         DepthCase{"WithoutCompareItCovers", kZUpdate, 0.0f, kFar},
                                         DepthCase{"TransparentModeStillCompares", kZCompare | 0x800, 0.0f, kNear},
                                         DepthCase{"AlphaBelowThresholdIsDropped", kAlphaCompare, 101 / 255.0f, kNear},
                                         DepthCase{"AlphaAtThresholdIsDrawn", kAlphaCompare, 100 / 255.0f, kFar}),
                         [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST_F(RasterTest, AnUpdateWithoutCompareMovesTheDepthACompareThenTests) {
    clearTarget({0, 0, 0, 0}, 1.0f);
    draw(shadeDraw(kZCompare | kZUpdate, {0.2f, 0.4f, 0.6f, 0.8f}, 0.25f));
    draw(shadeDraw(kZUpdate, {1.0f, 0.0f, 0.0f, 1.0f}, 0.75f));
    // Depth is now 0.75: a draw at 0.5 passes.
    draw(shadeDraw(kZCompare, {0.0f, 1.0f, 0.0f, 1.0f}, 0.5f));
    const auto pixels = readColor();
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
}

TEST_F(RasterTest, CoverageSaveKeepsTheStoredCoverageWhereClampReplacesIt) {
    for (const auto& [mode, alpha] : {std::pair{kCoverageSave, 64}, std::pair{0u, 255}}) {
        clearTarget({0, 0, 0, 64}, 1.0f);
        draw(shadeDraw(mode, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f));
        const auto pixels = readColor();
        EXPECT_EQ(pixels[0], 255) << "mode " << mode;
        EXPECT_EQ(pixels[3], alpha) << "mode " << mode;
    }
}

}  // namespace
}  // namespace prism_test
