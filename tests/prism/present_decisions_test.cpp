// The present thread's choices that need no GPU: vertical sync, pacing, the framebuffer the VI
// shows, the VI history and where the image lands in the swap chain.

#include <gtest/gtest.h>

#include <bit>

#include "prism/queues/present_decisions.h"
#include "prism/queues/vi_renderer.h"

namespace {

// A 320 x 240 16-bit NTSC picture: 640 output pixels from 108, 474 half-lines from 37.
Prism::VI ntscVI(uint32_t origin) {
    Prism::VI vi;
    vi.status = 0x3202;
    vi.origin = origin;
    vi.width = 320;
    vi.hStart = (108u << 16) | 748u;
    vi.vStart = (37u << 16) | 511u;
    vi.xScale = 0x200;
    vi.yScale = 0x400;
    return vi;
}

TEST(PresentVsyncTest, DecisionTable) {
    const struct {
        uint32_t rateLimit, swapChainRate;
        bool manual;
        uint32_t target;
        bool vsync;
    } cases[] = {
        {0, 0, false, 60, true},       // nothing asks for more than the display: vsync
        {0, 144, true, 120, true},     // Manual target below the display's rate
        {0, 144, true, 144, true},     // ... and equal to it
        {0, 144, true, 240, false},    // Manual target above the display's rate
        {0, 0, true, 60, false},       // Manual with the display's rate unknown
        {120, 144, false, 60, true},   // the embedding program's target below the display
        {240, 144, false, 60, false},  // ... above it
        {120, 0, false, 60, false},    // ... with the display's rate unknown
        {120, 144, true, 240, false},  // either one above the display turns vsync off
        {240, 144, true, 120, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::presentVsyncEnabled(c.rateLimit, c.swapChainRate, c.manual, c.target), c.vsync)
            << c.rateLimit << " " << c.swapChainRate << " " << c.manual << " " << c.target;
    }
}

TEST(PresentDeadlineTest, InterpolatedFramesAreSpacedAtTheTargetRate) {
    const struct {
        uint64_t last;
        uint32_t source, target;
        uint64_t deadline;
    } cases[] = {
        {0, 30, 60, 0},                   // the first present never waits
        {5000, 30, 60, 5000 + 16666666},  // 1e9 / 60, truncated
        {5000, 20, 144, 5000 + 6944444},
        {5000, 60, 60, 0},  // the game reaches the target
        {5000, 90, 60, 0},
        {5000, 30, 0, 0},  // no target
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::presentDeadline(c.last, c.source, c.target), c.deadline) << c.source << " " << c.target;
    }
}

class SceneSelectionTest : public testing::Test {
protected:
    static constexpr uint32_t kA = 0x100000, kB = 0x140000, kC = 0x180000;
    void SetUp() override {
        for (uint32_t address : {kA, kB, kC}) {
            manager.get(address, 2, 320, 240).displayed = true;
        }
    }
    Prism::Framebuffer* fb(uint32_t address) { return manager.find(address); }

    Prism::FramebufferManager manager{0x800000};
    std::vector<uint32_t> scene{kA, kB, kC};
    Prism::VIHistory history;
};

TEST_F(SceneSelectionTest, ChosenFramebufferIsMarkedAndNewerOnesLoseTheirMarks) {
    Prism::Framebuffer* selected = Prism::selectSceneFramebuffer(manager, scene, fb(kB), false, ntscVI(kB), history);
    EXPECT_EQ(selected, fb(kB));
    EXPECT_FALSE(fb(kA)->displayed);
    EXPECT_TRUE(fb(kB)->displayed);
    EXPECT_TRUE(fb(kC)->displayed);  // after the selection: untouched
}

TEST_F(SceneSelectionTest, HistoryPicksARecentlyShownFramebufferOfTheSameGeometry) {
    history.pushVI(ntscVI(kA), 320);
    history.pushVI(ntscVI(kC), 320);
    EXPECT_EQ(Prism::selectSceneFramebuffer(manager, scene, fb(kC), true, ntscVI(kC), history), fb(kA));
    EXPECT_TRUE(fb(kA)->displayed);

    // The same images shown at another scale are not a match; nor is history consulted when the
    // entry may not pick.
    Prism::VI stretched = ntscVI(kC);
    stretched.xScale = 0x400;
    EXPECT_EQ(Prism::selectSceneFramebuffer(manager, scene, fb(kC), true, stretched, history), fb(kC));
    EXPECT_EQ(Prism::selectSceneFramebuffer(manager, scene, fb(kC), false, ntscVI(kC), history), fb(kC));
}

TEST_F(SceneSelectionTest, ChosenOutsideTheSceneKeepsItsMark) {
    Prism::Framebuffer& outside = manager.get(0x1C0000, 2, 320, 240);
    outside.displayed = false;
    EXPECT_EQ(Prism::selectSceneFramebuffer(manager, scene, &outside, false, ntscVI(0x1C0000), history), &outside);
    EXPECT_FALSE(outside.displayed);
    EXPECT_FALSE(fb(kA)->displayed);
    EXPECT_FALSE(fb(kB)->displayed);
    EXPECT_FALSE(fb(kC)->displayed);
}

TEST(ShownVIHistoryTest, NewConfigurationsAreKeptOnceAndRepeatsAddNothing) {
    Prism::VIHistory history;
    Prism::PresentEntry entry;
    entry.vi = ntscVI(0x100000);
    Prism::recordShownVI(history, entry);
    Prism::recordShownVI(history, entry);
    EXPECT_EQ(history.current().origin, 0x100000u);
    EXPECT_EQ(history.recent(1).origin, 0u);  // the second one was the same VI

    Prism::PresentEntry repeated;
    repeated.vi = ntscVI(0x140000);
    repeated.repeat = true;
    Prism::recordShownVI(history, repeated);
    EXPECT_EQ(history.current().origin, 0x100000u);

    repeated.repeat = false;
    Prism::recordShownVI(history, repeated);
    EXPECT_EQ(history.current().origin, 0x140000u);
    EXPECT_EQ(history.recent(1).origin, 0x100000u);
}

TEST(VIPlacementTest, ImageIsPlacedByTheVideoRangesInsideTheFrame) {
    Prism::VI narrow = ntscVI(0x100000);
    narrow.hStart = (128u << 16) | 728u;  // 600 output pixels from 20 past the frame's left
    narrow.vStart = (57u << 16) | 497u;   // 440 half-lines from 20 below its top
    const struct {
        const char* name;
        Prism::VI vi;
        std::array<float, 2> scale;
        uint32_t downsample, swapWidth, swapHeight;
        bool removeBorders;
        Prism::VIPlacement expected;
    } cases[] = {
        // 1280 x 960 is the 4:3 frame at twice 640 x 480: 474 of 480 half-lines.
        {"exact fit", ntscVI(0x100000), {1, 1}, 1, 1280, 960, false, {0, 0, 1280, 948, 320, 237}},
        {"borders removed", ntscVI(0x100000), {1, 1}, 1, 1280, 960, true, {0, 0, 1280, 960, 320, 237}},
        {"pillarboxed", ntscVI(0x100000), {1, 1}, 1, 1920, 960, true, {320, 0, 1280, 960, 320, 237}},
        {"letterboxed", ntscVI(0x100000), {1, 1}, 1, 640, 960, true, {0, 240, 640, 480, 320, 237}},
        // A horizontal scale 1.5 times the vertical one widens the frame to 2:1.
        {"widened", ntscVI(0x100000), {3, 2}, 1, 1920, 960, true, {0, 0, 1920, 960, 960, 474}},
        {"downsampled", ntscVI(0x100000), {4, 4}, 2, 1280, 960, true, {0, 0, 1280, 960, 640, 474}},
        {"narrow ranges", narrow, {1, 1}, 1, 1280, 960, false, {40, 40, 1200, 880, 300, 220}},
    };
    for (const auto& c : cases) {
        const Prism::VIPlacement p =
            Prism::placeVIImage(c.vi, c.scale, c.downsample, c.swapWidth, c.swapHeight, c.removeBorders);
        const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
        EXPECT_EQ(bits(p.x), bits(c.expected.x)) << c.name;
        EXPECT_EQ(bits(p.y), bits(c.expected.y)) << c.name;
        EXPECT_EQ(bits(p.width), bits(c.expected.width)) << c.name;
        EXPECT_EQ(bits(p.height), bits(c.expected.height)) << c.name;
        EXPECT_EQ(bits(p.videoWidth), bits(c.expected.videoWidth)) << c.name;
        EXPECT_EQ(bits(p.videoHeight), bits(c.expected.videoHeight)) << c.name;
    }
}

TEST(VIPlacementTest, NothingIsDrawnWithoutPixelsOrArea) {
    Prism::VI reversed = ntscVI(0x100000);
    reversed.hStart = (748u << 16) | 108u;
    Prism::VI unscaled = ntscVI(0x100000);
    unscaled.yScale = 0;
    EXPECT_EQ(Prism::placeVIImage(reversed, {1, 1}, 1, 1280, 960, false).width, 0.0f);
    EXPECT_EQ(Prism::placeVIImage(unscaled, {1, 1}, 1, 1280, 960, false).width, 0.0f);
    EXPECT_EQ(Prism::placeVIImage(ntscVI(0x100000), {1, 1}, 1, 0, 960, false).width, 0.0f);
    EXPECT_EQ(Prism::placeVIImage(ntscVI(0x100000), {1, 1}, 0, 1280, 960, false).width, 0.0f);
}

}  // namespace
