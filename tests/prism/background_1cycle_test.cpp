// G_BG_1CYC through the S2DEX2 table: which TMEM loads and texture rectangles a background record
// turns into. Every expected value is worked by hand from the microcode's strip arithmetic.

#include "background_record.h"
#include "prism/background.h"
#include "prism_fixture.h"

#include <gmock/gmock.h>

#include <tuple>

namespace prism_test {
namespace {

constexpr std::uint32_t kBackgroundRecord = 0x2000;
constexpr std::uint32_t kBackgroundImage = 0x300000;

// TMEM word, source address, lower-right s and t of one load into the load tile.
using TmemLoad = std::tuple<std::uint16_t, std::uint32_t, std::uint16_t, std::uint16_t>;

// A 16-bit image of 64 x 20 texels shown unscaled at (8, 4) on a frame of its own size.
Prism::Background smallImage() {
    Prism::Background bg;
    bg.imageW = 64 << 2;
    bg.imageH = 20 << 2;
    bg.frameX = 8 << 2;
    bg.frameY = 4 << 2;
    bg.frameW = 64 << 2;
    bg.frameH = 20 << 2;
    bg.imagePtr = kBackgroundImage;
    bg.imageSiz = 2;
    bg.scaleW = bg.scaleH = 1 << 10;
    return bg;
}

class Background1Cycle : public PrismTest {
protected:
    Background1Cycle() : PrismTest(Prism::GBIFamily::S2DEX2) {}
    void SetUp() override {
        startTask();
        state.rdp().setColorImage(0, 2, 320, 0x100000);
    }

    void draw(const Prism::Background& bg) {
        prism_test::writeBackgroundRecord(ram.mem(), guest(kBackgroundRecord), bg);
        run({{0x09000000, kBackgroundRecord}, gEndDL()});
        state.flush();
    }

    // The loads recorded from the `from`th on.
    std::vector<TmemLoad> loads(std::size_t from = 0) const {
        std::vector<TmemLoad> result;
        const auto& operations = state.workload().loadOperations;
        for (std::size_t i = from; i < operations.size(); ++i) {
            const Prism::LoadOperation& op = operations[i];
            EXPECT_EQ(op.tileIndex, 7);
            EXPECT_EQ(op.type, Prism::LoadType::Tile);
            result.emplace_back(op.tile.tmem, op.texture.address, op.lrs, op.lrt);
        }
        return result;
    }

    std::vector<Prism::SubpixelRect> rects() const {
        std::vector<Prism::SubpixelRect> result;
        if (state.workload().framebufferPairs.empty()) {
            return result;
        }
        for (const auto& projection : state.workload().framebufferPairs.back().projections) {
            for (const Prism::DrawCall& dc : projection.drawCalls) {
                result.push_back(dc.rect);
            }
        }
        return result;
    }

    // The texture coordinate at the first rectangle's top-left corner.
    std::array<float, 2> firstTexcoord() const { return state.workload().rectTexcoords.at(0); }
};

TEST_F(Background1Cycle, TallImageIsDrawnInStripsThatFillTmem) {
    // 17 words per line (16 plus one for an unaligned start) leave room for 30 lines per load.
    Prism::Background bg = smallImage();
    bg.imageH = bg.frameH = 40 << 2;
    draw(bg);
    EXPECT_EQ(loads(),
              (std::vector<TmemLoad>{{0, kBackgroundImage, 256, 119}, {0, kBackgroundImage + 30 * 128, 256, 39}}));
    EXPECT_EQ(rects(), (std::vector<Prism::SubpixelRect>{{32, 16, 284, 136}, {32, 136, 284, 172}}));
    EXPECT_EQ(state.workload().loadOperations[0].texture.width, 64);  // one line in 16-bit texels
    const Prism::TileDescriptor& tile = state.rdp().tile(0);
    EXPECT_EQ(tile.line, 17);
    EXPECT_EQ(tile.siz, 2);
    EXPECT_EQ(tile.cms, 2);  // clamped both ways
    EXPECT_EQ(tile.cmt, 2);
    EXPECT_EQ(tile.masks, 15);
    EXPECT_EQ(tile.maskt, 15);
}

TEST_F(Background1Cycle, StripCrossingTheBottomEdgeContinuesWithTheFirstLine) {
    // Starting at line 30 of 40, the first strip takes lines 30 to 39 and then 0 to 19.
    Prism::Background bg = smallImage();
    bg.imageH = bg.frameH = 40 << 2;
    bg.imageY = 30 << 5;
    draw(bg);
    EXPECT_EQ(loads(), (std::vector<TmemLoad>{{170, kBackgroundImage, 256, 79},
                                              {0, kBackgroundImage + 30 * 128, 256, 39},
                                              {0, kBackgroundImage + 20 * 128, 256, 39}}));
    EXPECT_EQ(rects(), (std::vector<Prism::SubpixelRect>{{32, 16, 284, 136}, {32, 136, 284, 172}}));
}

TEST_F(Background1Cycle, OriginHalfALineDownStartsWithTheImageLastLine) {
    // The image origin half a line below the first line: the first screen line shows line 39,
    // alone in its load, and the next strip starts again at the top.
    Prism::Background bg = smallImage();
    bg.imageH = bg.frameH = 40 << 2;
    bg.imageYorig = 16;
    draw(bg);
    EXPECT_EQ(loads(), (std::vector<TmemLoad>{{0, kBackgroundImage + 39 * 128, 256, 3},
                                              {0, kBackgroundImage, 256, 119},
                                              {0, kBackgroundImage + 30 * 128, 256, 35}}));
    EXPECT_EQ(rects(), (std::vector<Prism::SubpixelRect>{{32, 16, 284, 20}, {32, 20, 284, 140}, {32, 140, 284, 172}}));
}

TEST_F(Background1Cycle, OnlyTheFirstStripStartsInsideALine) {
    // Doubled vertically from half a line down: the first strip starts at t = 0.5, the second at
    // a whole line, and it runs past the bottom edge by one line.
    Prism::Background bg = smallImage();
    bg.imageH = 40 << 2;
    bg.frameH = 80 << 2;
    bg.imageY = 16;
    bg.scaleH = 1 << 9;
    draw(bg);
    EXPECT_EQ(loads(), (std::vector<TmemLoad>{{0, kBackgroundImage, 256, 119},
                                              {170, kBackgroundImage, 256, 3},
                                              {0, kBackgroundImage + 30 * 128, 256, 39}}));
    EXPECT_EQ(rects(), (std::vector<Prism::SubpixelRect>{{32, 16, 284, 252}, {32, 252, 284, 332}}));
    const auto& texcoords = state.workload().rectTexcoords;
    ASSERT_EQ(texcoords.size(), 12u);
    EXPECT_EQ(texcoords[0], (std::array<float, 2>{0.0f, 0.5f}));
    EXPECT_EQ(texcoords[6], (std::array<float, 2>{0.0f, 0.0f}));
}

TEST_F(Background1Cycle, LoadThatCoversLessThanAScreenLineIsSkipped) {
    // 256 texels per line leave 7 lines per load; shrunk eight times, a load covers 0.875 screen
    // lines, so the first is passed over and each later one draws one screen line.
    Prism::Background bg;
    bg.imageW = bg.frameW = 256 << 2;
    bg.imageH = 64 << 2;
    bg.frameH = 7 << 2;
    bg.imagePtr = kBackgroundImage;
    bg.imageSiz = 2;
    bg.scaleW = 1 << 10;
    bg.scaleH = 8 << 10;
    draw(bg);
    std::vector<TmemLoad> expectedLoads;
    std::vector<Prism::SubpixelRect> expectedRects;
    for (std::int32_t i = 1; i <= 7; ++i) {
        expectedLoads.emplace_back(0, kBackgroundImage + static_cast<std::uint32_t>(i) * 7 * 512, 1024, 27);
        expectedRects.emplace_back(0, 4 * (i - 1), 1020, 4 * i);
    }
    EXPECT_EQ(loads(), expectedLoads);
    EXPECT_EQ(rects(), expectedRects);
}

TEST_F(Background1Cycle, ThirtyTwoBitImageIsLoadedInThirtyTwoBitLinesOfAFixedSpan) {
    // A 16 x 8 image of 32-bit texels: the fixed span of 161 words leaves 2 lines per load.
    Prism::Background bg;
    bg.imageW = bg.frameW = 16 << 2;
    bg.imageH = bg.frameH = 8 << 2;
    bg.imagePtr = kBackgroundImage;
    bg.imageSiz = 3;
    bg.scaleW = bg.scaleH = 1 << 10;
    draw(bg);
    std::vector<TmemLoad> expectedLoads;
    for (std::uint32_t i = 0; i < 4; ++i) {
        expectedLoads.emplace_back(0, kBackgroundImage + i * 2 * 64, 2560, 0);
    }
    EXPECT_EQ(loads(), expectedLoads);
    EXPECT_EQ(rects(),
              (std::vector<Prism::SubpixelRect>{{0, 0, 60, 8}, {0, 8, 60, 16}, {0, 16, 60, 24}, {0, 24, 60, 28}}));
    const Prism::LoadOperation& first = state.workload().loadOperations.at(0);
    EXPECT_EQ(first.texture.siz, 3);
    EXPECT_EQ(first.texture.width, 32);  // one line in 16-bit units
    EXPECT_EQ(first.tile.siz, 3);
    EXPECT_EQ(first.tile.line, 161);
}

TEST_F(Background1Cycle, ScaledImageCutByTheScissorStartsInsideATexel) {
    // A 32 x 16 image doubled onto the screen, the scissor cutting 2 pixels on the left and 3 on top:
    // the image starts 1 texel right and 1.5 lines down, and with bilinear filtering the span runs
    // past the right edge, so the last line's extra word comes from the first line.
    Prism::Background bg;
    bg.imageW = 32 << 2;
    bg.imageH = 16 << 2;
    bg.frameW = 64 << 2;
    bg.frameH = 32 << 2;
    bg.imagePtr = kBackgroundImage;
    bg.imageSiz = 2;
    bg.scaleW = bg.scaleH = 1 << 9;
    state.rdp().setScissor(0, 8, 12, 1280, 960);
    state.rsp().setObjRenderMode(8);
    draw(bg);
    EXPECT_EQ(loads(), (std::vector<TmemLoad>{{126, kBackgroundImage - 64, 128, 7},
                                              {134, kBackgroundImage, 0, 3},
                                              {126, kBackgroundImage + 15 * 64, 112, 3},
                                              {0, kBackgroundImage + 64, 128, 55}}));
    EXPECT_EQ(rects(), (std::vector<Prism::SubpixelRect>{{8, 12, 252, 124}}));
    EXPECT_EQ(firstTexcoord(), (std::array<float, 2>{1.0f, 0.5f}));
    const auto& dc = state.workload().framebufferPairs.back().projections.back().drawCalls.back();
    EXPECT_EQ(dc.rectDsdx, 512);
    EXPECT_EQ(dc.rectDtdy, 512);
}

TEST_F(Background1Cycle, BilinearStripAddsALineAndWrapsTheRightEdgeOnAnOddRow) {
    // 29 lines per load; the strip takes 20 lines plus one from the top, and line 19's extra word
    // is line 0's first.
    state.rsp().setObjRenderMode(8);
    draw(smallImage());
    EXPECT_EQ(loads(), (std::vector<TmemLoad>{{340, kBackgroundImage, 256, 3},
                                              {322, kBackgroundImage - 128, 0, 7},
                                              {306, kBackgroundImage + 18 * 128, 240, 7},
                                              {0, kBackgroundImage, 256, 75}}));
    EXPECT_EQ(rects(), (std::vector<Prism::SubpixelRect>{{32, 16, 284, 92}}));
}

TEST_F(Background1Cycle, BilinearFilteringFollowsTheObjectRenderModeUnlessTheFilterDisagrees) {
    struct Case {
        std::uint32_t renderMode;
        bool fixMismatch;
        std::uint32_t otherModeHigh;
        std::size_t loads;
    };
    const Case cases[] = {
        {8, false, 0x0000, 4}, {8, true, 0x2000, 4}, {8, true, 0x0000, 1}, {8, true, 0x3000, 1}, {0, false, 0x2000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renderMode << " " << c.fixMismatch << " " << c.otherModeHigh);
        const std::size_t before = state.workload().loadOperations.size();
        state.rsp().setObjRenderMode(c.renderMode);
        state.enhancement().fixBilerpMismatch = c.fixMismatch;
        state.rdp().setOtherMode(c.otherModeHigh, 0);
        draw(smallImage());
        const std::vector<TmemLoad> made = loads(before);
        ASSERT_EQ(made.size(), c.loads);
        EXPECT_EQ(std::get<3>(made.back()), c.loads == 1 ? 79 : 75);
    }
}

TEST_F(Background1Cycle, FrameIsCutToTheImageAndTheScissor) {
    struct Case {
        const char* name;
        std::uint16_t frameW, frameH, flip;
        Prism::SubpixelRect scissor;
        std::vector<Prism::SubpixelRect> rects;
        std::uint32_t address;  // of the one load
        float s;                // at the top-left corner
    };
    const Case cases[] = {
        {"frame of the image's size",
         64 << 2,
         20 << 2,
         0,
         {0, 0, 1280, 960},
         {{32, 16, 284, 92}},
         kBackgroundImage,
         0.0f},
        {"larger frame, cut on the right",
         100 << 2,
         30 << 2,
         0,
         {0, 0, 1280, 960},
         {{32, 16, 284, 92}},
         kBackgroundImage,
         0.0f},
        {"larger mirrored frame, cut on the left",
         100 << 2,
         30 << 2,
         1,
         {0, 0, 1280, 960},
         {{180, 16, 432, 92}},
         kBackgroundImage,
         -63.0f},
        // Mirrored, the scissor's right cut moves the image's start: 22 texels in, 40 bytes.
        {"mirrored, scissor on the right",
         64 << 2,
         20 << 2,
         1,
         {0, 0, 200, 960},
         {{36, 16, 200, 92}},
         kBackgroundImage + 40,
         -43.0f},
        {"right of the scissor", 64 << 2, 20 << 2, 0, {1200, 0, 1280, 960}, {}, 0, 0.0f},
        {"below the scissor", 64 << 2, 20 << 2, 0, {0, 0, 1280, 16}, {}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t loadsBefore = state.workload().loadOperations.size();
        state.rdp().setScissor(0, c.scissor.ulx, c.scissor.uly, c.scissor.lrx, c.scissor.lry);
        Prism::Background bg = smallImage();
        bg.frameW = c.frameW;
        bg.frameH = c.frameH;
        bg.imageFlip = c.flip;
        const std::size_t before = rects().size();
        const std::size_t texcoordsBefore = state.workload().rectTexcoords.size();
        draw(bg);
        const std::vector<Prism::SubpixelRect> all = rects();
        EXPECT_EQ(std::vector<Prism::SubpixelRect>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.rects);
        const std::vector<TmemLoad> made = loads(loadsBefore);
        if (c.rects.empty()) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        EXPECT_EQ(made, (std::vector<TmemLoad>{{0, c.address, 256, 79}}));
        EXPECT_EQ(state.workload().rectTexcoords.at(texcoordsBefore)[0], c.s);
    }
}

TEST_F(Background1Cycle, RecordsThatLeaveNoWholeLineToLoadDrawNothing) {
    struct Case {
        const char* name;
        std::uint16_t imageW, imageH, scaleH;
        std::uint32_t renderMode;
        std::uint16_t frameW = 64 << 2;
    };
    const Case cases[] = {
        // 257 words per line: one line fits, none beside the filter's extra line.
        {"filtered line wider than TMEM", 1023 << 2, 20 << 2, 1 << 10, 8, 1023 << 2},
        {"image without width", 0, 20 << 2, 1 << 10, 0},
        // Enlarged sixteen times, three quarters of a line still cover 11 screen lines.
        {"image shorter than a line", 64 << 2, 3, 1 << 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prism::Background bg = smallImage();
        bg.imageW = c.imageW;
        bg.frameW = c.frameW;
        bg.imageH = c.imageH;
        bg.scaleH = c.scaleH;
        state.rsp().setObjRenderMode(c.renderMode);
        draw(bg);
        EXPECT_TRUE(loads().empty());
        EXPECT_TRUE(rects().empty());
    }
}

}  // namespace
}  // namespace prism_test
