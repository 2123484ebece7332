// The present thread's choices that need no GPU: vertical sync, pacing, the framebuffer the VI
// shows, the VI history, where the image lands in the swap chain and when its descriptor set is
// rebuilt.

#include <gtest/gtest.h>

#include <bit>

#include "fake_render_interface.h"
#include "prism/queues/present_decisions.h"
#include "prism/queues/vi_renderer.h"

namespace {

// A 320 x 240 16-bit NTSC picture of the framebuffer at `address`: 640 output pixels from 108, 474
// half-lines from 37, the origin one line into the framebuffer.
Prism::VI ntscVI(uint32_t address) {
    Prism::VI vi;
    vi.status = 0x3202;
    vi.origin = address + 640;
    vi.width = 320;
    vi.h_start = (108u << 16) | 748u;
    vi.v_start = (37u << 16) | 511u;
    vi.x_scale = 0x200;
    vi.y_scale = 0x400;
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
    stretched.x_scale = 0x400;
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
    EXPECT_EQ(history.current().fbAddress(), 0x100000u);
    EXPECT_EQ(history.recent(1).origin, 0u);  // the second one was the same VI

    Prism::PresentEntry repeated;
    repeated.vi = ntscVI(0x140000);
    repeated.repeat = true;
    Prism::recordShownVI(history, repeated);
    EXPECT_EQ(history.current().fbAddress(), 0x100000u);

    repeated.repeat = false;
    Prism::recordShownVI(history, repeated);
    EXPECT_EQ(history.current().fbAddress(), 0x140000u);
    EXPECT_EQ(history.recent(1).fbAddress(), 0x100000u);
}

struct FitCase {
    const char* name;
    Prism::VI vi;
    std::array<float, 2> scale;
    uint32_t downsample, swapWidth, swapHeight;
    bool useVIFrameSize;
    rhi::RenderViewport viewport;
    rhi::RenderRect scissor;
};

TEST(VIFitTest, PictureIsCentredAsLargeAsFitsWithItsAspectKept) {
    Prism::VI tall = ntscVI(0x100000);
    tall.v_start = (37u << 16) | 517u;  // 240 lines, shown as 244
    const FitCase cases[] = {
        // 320 x 240 in 1920 x 1080: f = 4.5, bars left and right.
        {"wide window",
         ntscVI(0x100000),
         {1, 1},
         1,
         1920,
         1080,
         true,
         {240, 0, 1440, 1080, 0, 1},
         {240, 0, 1680, 1080}},
        // In 1280 x 1024: f = 4, bars above and below.
        {"square window", ntscVI(0x100000), {1, 1}, 1, 1280, 1024, true, {0, 32, 1280, 960, 0, 1}, {0, 32, 1280, 992}},
        {"tall window", ntscVI(0x100000), {1, 1}, 1, 1000, 2000, true, {0, 625, 1000, 750, 0, 1}, {0, 625, 1000, 1375}},
        {"scaled and downsampled alike",
         ntscVI(0x100000),
         {2, 2},
         2,
         1920,
         1080,
         true,
         {240, 0, 1440, 1080, 0, 1},
         {240, 0, 1680, 1080}},
        {"fitted by 320 x 240 whatever the VI",
         tall,
         {1, 1},
         1,
         1920,
         1080,
         false,
         {240, 0, 1440, 1080, 0, 1},
         {240, 0, 1680, 1080}},
        // 0.5 and 320.5 round away from zero.
        {"halves in the scissor",
         ntscVI(0x100000),
         {1, 1},
         1,
         321,
         240,
         true,
         {0.5f, 0, 320, 240, 0, 1},
         {1, 0, 321, 240}},
    };
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (const FitCase& c : cases) {
        const Prism::VIRenderer::Fit fit = Prism::VIRenderer::getViewportAndScissor(
            c.swapWidth, c.swapHeight, c.vi, c.scale, c.downsample, c.useVIFrameSize);
        EXPECT_EQ(bits(fit.viewport.x), bits(c.viewport.x)) << c.name;
        EXPECT_EQ(bits(fit.viewport.y), bits(c.viewport.y)) << c.name;
        EXPECT_EQ(bits(fit.viewport.width), bits(c.viewport.width)) << c.name;
        EXPECT_EQ(bits(fit.viewport.height), bits(c.viewport.height)) << c.name;
        EXPECT_EQ(bits(fit.viewport.minDepth), bits(0.0f)) << c.name;
        EXPECT_EQ(bits(fit.viewport.maxDepth), bits(1.0f)) << c.name;
        EXPECT_EQ(fit.scissor.left, c.scissor.left) << c.name;
        EXPECT_EQ(fit.scissor.top, c.scissor.top) << c.name;
        EXPECT_EQ(fit.scissor.right, c.scissor.right) << c.name;
        EXPECT_EQ(fit.scissor.bottom, c.scissor.bottom) << c.name;
    }
    // The VI's own frame: 244 lines make the picture narrower than 4:3.
    const Prism::VIRenderer::Fit own = Prism::VIRenderer::getViewportAndScissor(1920, 1080, tall, {1, 1}, 1, true);
    EXPECT_EQ(bits(own.viewport.height), bits(1080.0f));
    EXPECT_LT(own.viewport.width, 1440.0f);
}

struct FakeSampler final : rhi::RenderSampler {
    bool isValid() const override { return true; }
};

TEST(VIRendererTest, DescriptorSetIsRebuiltOnlyWhenTheFilteringChangesTheSampler) {
    Prism::ShaderLibrary library(false, false);
    library.videoInterfaceNearestSampler = std::make_unique<FakeSampler>();
    library.videoInterfaceLinearSampler = std::make_unique<FakeSampler>();
    prism_test::FakeRenderDevice device({});
    Prism::VIRenderer renderer;
    EXPECT_EQ(renderer.descriptorSet, nullptr);
    EXPECT_EQ(renderer.sampler, nullptr);

    const struct {
        int32_t filtering;
        const rhi::RenderSampler* sampler;
        bool rebuilt;
    } steps[] = {
        {1, library.videoInterfaceLinearSampler.get(), true},    // the first pass builds it
        {2, library.videoInterfaceLinearSampler.get(), false},   // pixel scaling samples linearly too
        {1, library.videoInterfaceLinearSampler.get(), false},   //
        {0, library.videoInterfaceNearestSampler.get(), true},   // nearest: another sampler
        {7, library.videoInterfaceLinearSampler.get(), true},    // out of range: linear
        {-1, library.videoInterfaceLinearSampler.get(), false},  //
    };
    const Prism::SampledTextureDescriptorSet* last = nullptr;
    for (const auto& step : steps) {
        const Prism::VIRenderer::Filter filter = Prism::VIRenderer::filterFor(library, step.filtering);
        EXPECT_EQ(filter.sampler, step.sampler) << step.filtering;
        const Prism::SampledTextureDescriptorSet* set = &renderer.descriptorSetFor(&device, filter.sampler);
        EXPECT_EQ(set != last, step.rebuilt) << step.filtering;
        EXPECT_EQ(renderer.sampler, step.sampler) << step.filtering;
        last = set;
    }
    EXPECT_EQ(Prism::VIRenderer::filterFor(library, 0).pipeline, &library.videoInterfaceNearest);
    EXPECT_EQ(Prism::VIRenderer::filterFor(library, 1).pipeline, &library.videoInterfaceLinear);
    EXPECT_EQ(Prism::VIRenderer::filterFor(library, 2).pipeline, &library.videoInterfacePixelScaling);
}

TEST(VIRendererTest, SampledTextureSetHoldsTheTextureThenTheFixedSampler) {
    FakeSampler sampler;
    const Prism::SampledTextureDescriptorSet set(&sampler, nullptr);
    EXPECT_EQ(set.textureIndex, 0u);
    EXPECT_EQ(set.samplerIndex, 1u);
    ASSERT_EQ(set.ranges().size(), 2u);
    EXPECT_EQ(set.ranges()[0].type, rhi::RenderDescriptorRangeType::TEXTURE);
    EXPECT_EQ(set.ranges()[0].binding, 1u);
    EXPECT_EQ(set.ranges()[1].type, rhi::RenderDescriptorRangeType::SAMPLER);
    EXPECT_EQ(set.ranges()[1].binding, 2u);
    ASSERT_NE(set.ranges()[1].immutableSampler, nullptr);
    EXPECT_EQ(set.ranges()[1].immutableSampler[0], &sampler);
    EXPECT_EQ(set.description().descriptorRangesCount, 2u);
    EXPECT_FALSE(set.description().lastRangeIsBoundless);
    EXPECT_EQ(set.set(), nullptr);
}

}  // namespace
