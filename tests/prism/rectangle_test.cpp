#include "prism_fixture.h"

#include <gmock/gmock.h>

namespace prism_test {
namespace {

constexpr std::uint32_t kFill = 0x00300000;  // other-mode-high cycle type 3
constexpr std::uint32_t kCopy = 0x00200000;  // cycle type 2

class Rectangles : public PrismTest {
protected:
    void SetUp() override {
        startTask();
        state.rdp().setColorImage(0, 2, 320, 0x100000);
    }
    const Prism::DrawCall& lastDrawCall() {
        state.flush();
        return state.workload().framebufferPairs.back().projections.back().drawCalls.back();
    }
    std::vector<std::array<float, 2>> lastTexcoords() const {
        const auto& t = state.workload().rectTexcoords;
        return {t.end() - 6, t.end()};
    }
};

TEST_F(Rectangles, FillRectangleInFillModeCoversItsLastPixels) {
    state.rdp().setOtherMode(kFill, 0);
    state.rdp().fillRect(0, 0, 1276, 956);
    const Prism::DrawCall& dc = lastDrawCall();
    EXPECT_EQ(dc.rect, Prism::SubpixelRect(0, 0, 1279, 959));
    EXPECT_EQ(dc.triangleCount, 2u);
    const auto& pair = state.workload().framebufferPairs.back();
    EXPECT_EQ(pair.projections.back().type, Prism::ProjectionType::Rectangle);
    EXPECT_EQ(pair.drawColorRect, Prism::SubpixelRect(0, 0, 1279, 959));
    EXPECT_TRUE(pair.fillRectsOnly);
    EXPECT_EQ(state.workload().rectPositions.size(), 6u);
}

TEST_F(Rectangles, EveryRectangleIsItsOwnDrawCallAndOnlyFillsKeepTheFillCount) {
    state.rdp().setOtherMode(kFill, 0);
    state.rdp().fillRect(0, 0, 40, 40);
    state.rdp().fillRect(8, 8, 80, 80);
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 2u);
    EXPECT_TRUE(state.workload().framebufferPairs.back().fillRectsOnly);
    state.rdp().setOtherMode(0, 0);
    state.rdp().texRect(0, 0, 40, 40, 0, 0, 0, 1024, 1024, false);
    state.flush();
    EXPECT_FALSE(state.workload().framebufferPairs.back().fillRectsOnly);
}

TEST_F(Rectangles, InvertedFillRectangleIsIgnored) {
    state.rdp().fillRect(40, 0, 20, 40);
    state.flush();
    EXPECT_TRUE(state.workload().framebufferPairs.empty());
}

TEST_F(Rectangles, TextureRectangleCoordinatesFollowItsStepsAndFlip) {
    // 16 x 8 pixels from (8, 8), s = t = 1.0 (S10.5), steps 2.0 and 0.5 texels per pixel (S5.10).
    struct Case {
        bool flip;
        std::array<float, 2> topRight, bottomLeft;
    };
    // s1 = ((16 x 4 x 2048 + 32 x 128) >> 7) / 32 = 33, t1 = ((8 x 4 x 512 + 32 x 128) >> 7) / 32 = 5;
    // flipped, w and h exchange: s1 = ((8 x 4 x 2048 + 4096) >> 7) / 32 = 17, t1 = ((16 x 4 x 512 + 4096) >> 7) / 32 = 9.
    const Case cases[] = {{false, {33, 1}, {1, 5}}, {true, {1, 9}, {17, 1}}};
    for (const Case& c : cases) {
        state.rdp().texRect(32, 32, 96, 64, 0, 32, 32, 2048, 512, c.flip);
        const Prism::DrawCall& dc = lastDrawCall();
        EXPECT_EQ(dc.rectDsdx, 2048);
        EXPECT_EQ(dc.rectDtdy, 512);
        const auto uv = lastTexcoords();
        EXPECT_EQ(uv[0], (std::array<float, 2>{1, 1}));
        EXPECT_EQ(uv[1], c.topRight);
        EXPECT_EQ(uv[2], c.bottomLeft);
        EXPECT_EQ(uv[4], c.topRight);
        EXPECT_EQ(uv[5], c.bottomLeft);
    }
}

TEST_F(Rectangles, CopyModeQuartersTheStepAndIncludesTheLastColumnAndRow) {
    state.rdp().setOtherMode(kCopy, 0);
    state.rdp().texRect(0, 0, 40, 40, 0, 0, 0, 0x1000, 0x400, false);
    const Prism::DrawCall& dc = lastDrawCall();
    EXPECT_EQ(dc.rectDsdx, 0x400);
    EXPECT_EQ(dc.rect, Prism::SubpixelRect(0, 0, 43, 43));
}

TEST_F(Rectangles, HalfPixelTopShiftsTheTextureRows) {
    state.rdp().texRect(0, 2, 40, 42, 0, 0, 64, 1024, 1024, false);
    // t0 = 64 / 32 + (1024 >> 5) / 32 = 3.
    EXPECT_EQ(lastTexcoords()[0], (std::array<float, 2>{0, 3}));
}

TEST_F(Rectangles, AlignmentMovesEdgesTowardTheWidenedScreen) {
    struct Case {
        std::uint16_t left, right;
        Prism::SubpixelRect expected;
    };
    const Case cases[] = {
        {0, 1024, {0, 0, 2560, 960}},         // right edge by the whole 320-pixel width
        {2051, 2048, {-4096, 0, 5376, 960}},  // stretched to both screen ends
    };
    for (const Case& c : cases) {
        Prism::AlignmentRecord align;
        align.leftOrigin = c.left;
        align.rightOrigin = c.right;
        state.rdp().fillRectWithAlign(0, 0, 1280, 960, align);
        EXPECT_EQ(lastDrawCall().rect, c.expected);
    }
}

TEST_F(Rectangles, FixLrWithScissorSnapsNearbyEdges) {
    state.enhancement().fixLRWithScissor = true;
    state.rdp().setScissor(0, 0, 0, 1280, 960);
    state.rdp().fillRect(0, 0, 1277, 400);
    EXPECT_EQ(lastDrawCall().rect.lrx, 1280);
    state.rdp().fillRect(0, 0, 1274, 400);
    EXPECT_EQ(lastDrawCall().rect.lrx, 1274);
}

TEST_F(Rectangles, TileBoundsGrowOnlyOverTheVisiblePartUnlessTheFlagsSayOtherwise) {
    // A sampled tile for the rectangle: one cycle reading texel 0, tile 0 with a line.
    state.rdp().setCombine(1ull << 5);
    Prism::TileDescriptor tile;
    tile.line = 4;
    state.rdp().setTile(0, tile);
    state.rdp().setScissor(0, 0, 0, 80, 960);  // 20 pixels wide
    struct Case {
        std::uint8_t flags;
        std::int32_t maxS;
    };
    const Case cases[] = {{0, 20}, {2, 40}};  // one texel per pixel over a 40-pixel rectangle
    for (const Case& c : cases) {
        state.startWorkload(1);
        state.rdp().setRectFlags(c.flags);
        state.rdp().texRect(0, 0, 160, 40, 0, 0, 0, 1024, 1024, false);
        state.flush();
        ASSERT_EQ(state.workload().textureTiles.size(), 1u);
        EXPECT_EQ(state.workload().textureTiles[0].maxS, c.maxS);
        EXPECT_EQ(state.workload().textureTiles[0].minS, 0);
    }
}

// A raw RDP triangle (id 0x0C: shade, no texture, no depth) worked out by hand: YH 2.0, YM 6.0,
// YL 10.0; the major edge from x 1.0 with slope 0.5; XL 8.0; red 10 + 2 per line down the edge
// and 4 per pixel across.
std::vector<std::pair<std::uint32_t, std::uint32_t>> rawShadedTriangle() {
    std::array<std::uint32_t, 24> w{};
    w[0] = (0x0Cu << 24) | (3u << 16) | (10u * 4);  // tile 3, YL
    w[1] = ((6u * 4) << 16) | (2u * 4);             // YM, YH
    w[2] = 8u << 16;                                // XL
    w[4] = 1u << 16;                                // XH
    w[5] = 0x8000;                                  // DxHDy 0.5
    w[8] = 10u << 16;                               // R
    w[10] = 4u << 16;                               // DrDx
    w[16] = 2u << 16;                               // DrDe
    std::vector<std::pair<std::uint32_t, std::uint32_t>> units;
    for (std::size_t i = 0; i < w.size(); i += 2) {
        units.emplace_back(w[i], w[i + 1]);
    }
    return units;
}

TEST_F(Rectangles, RawShadedTriangleDecodesToItsThreeVertices) {
    const auto units = rawShadedTriangle();
    writeList(0x40000, units);
    manager.processRDPLists(0x40000, 0x40000 + 8 * static_cast<std::uint32_t>(units.size()));
    state.flush();
    const Prism::Workload& w = state.workload();
    ASSERT_EQ(w.rectPositions.size(), 3u);
    // dy = 0, 8, 4 from the top line 2; P2's distance from the major edge: 8 - (1 + 0.5 x 4) = 5.
    EXPECT_EQ(w.rectPositions[0], (Prism::Vector4{1.0f, 2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(w.rectPositions[1], (Prism::Vector4{5.0f, 10.0f, 0.0f, 1.0f}));
    EXPECT_EQ(w.rectPositions[2], (Prism::Vector4{8.0f, 6.0f, 0.0f, 1.0f}));
    EXPECT_EQ(w.rectColors[0][0], 10.0f / 255.0f);
    EXPECT_EQ(w.rectColors[1][0], 26.0f / 255.0f);
    EXPECT_EQ(w.rectColors[2][0], 38.0f / 255.0f);  // 10 + 2 x 4 + 4 x 5
    const auto& projection = w.framebufferPairs.back().projections.back();
    EXPECT_EQ(projection.type, Prism::ProjectionType::RawTriangles);
    EXPECT_EQ(projection.drawCalls.back().textureTile, 3);
}

TEST_F(Rectangles, RawTriangleBatchesShareADrawCallUntilARectangleSplitsThem) {
    const auto units = rawShadedTriangle();
    const auto bytes = 8 * static_cast<std::uint32_t>(units.size());
    writeList(0x40000, units);
    writeList(0x40000 + bytes, units);
    manager.processRDPLists(0x40000, 0x40000 + 2 * bytes);
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 1u);
    state.rdp().fillRect(0, 0, 40, 40);
    manager.processRDPLists(0x40000, 0x40000 + bytes);
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 3u);
}

TEST_F(Rectangles, RawTextureRectangleTakesItsSecondHalfFromItsOwnSixteenBytes) {
    // TEXRECT (0x24) from (0, 0) to (10, 10) pixels, s = 2.0, t = 0, steps 1.0.
    writeList(0x40000, {{0x24028028, 0x00000000}, {0x00400000, 0x04000400}, {0x27000000, 0}});
    manager.processRDPLists(0x40000, 0x40018);
    const Prism::DrawCall& dc = lastDrawCall();
    EXPECT_EQ(dc.rect, Prism::SubpixelRect(0, 0, 40, 40));
    EXPECT_EQ(lastTexcoords()[0], (std::array<float, 2>{2, 0}));
    EXPECT_EQ(lastTexcoords()[3], (std::array<float, 2>{12, 10}));
}

TEST_F(Rectangles, ListTextureRectangleConsumesThreeCommands) {
    run({{0xE4028028, 0x00000000}, {0xE1000000, 0x00400000}, {0xF1000000, 0x04000400}, gEndDL()});
    EXPECT_EQ(lastTexcoords()[0], (std::array<float, 2>{2, 0}));
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 1u);
}

}  // namespace
}  // namespace prism_test
