// Render targets: growth, scaled sizes, coverage, drawing a RAM change, downsampling, and their
// manager and framebuffer cache.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "gpu_fixture.h"
#include "prism/framebuffers/render_target_manager.h"

namespace prism_test {
namespace {

using namespace rhi;
using Prism::RenderTarget;

struct SizeCase {
    uint32_t width, height;
    std::array<float, 2> scale;
    Prism::ScaledTargetSize expected;
};

class ScaledTargetSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ScaledTargetSizeTest, RoundsClampsAndMeasuresTheMisalignment) {
    const auto size = Prism::scaledTargetSize(GetParam().width, GetParam().height, GetParam().scale);
    EXPECT_EQ(size.width, GetParam().expected.width);
    EXPECT_EQ(size.height, GetParam().expected.height);
    EXPECT_EQ(size.misalignment, GetParam().expected.misalignment);
}

// (321, 240, (2, 3)): widths 642 and 963 differ by 321; o = 3, (3 - 160 mod 3) mod 3 = 2.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledTargetSizeTest,
                         testing::Values(SizeCase{320, 240, {2.0f, 1.5f}, {640, 360, 0}},
                                         SizeCase{321, 240, {2.0f, 3.0f}, {642, 720, 2}},
                                         SizeCase{320, 240, {100.0f, 0.0f}, {16384, 1, 0}},
                                         SizeCase{320, 240, {std::nanf(""), 1.0f}, {1, 240, 0}}));

TEST(EvenWidthScaleTest, AnOddScaledWidthGrowsByOnePixel) {
    EXPECT_EQ(Prism::evenWidthScale(321, {1.0f, 2.0f}), (std::array<float, 2>{322.0f / 321.0f, 2.0f}));
    EXPECT_EQ(Prism::evenWidthScale(320, {1.5f, 2.0f}), (std::array<float, 2>{1.5f, 2.0f}));
}

class RenderTargetTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (!HasFatalFailure()) {
            worker = std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics",
                                                            RenderCommandListType::DIRECT);
        }
    }
    void TearDown() override {
        worker.reset();
        GpuTest::TearDown();
    }

    // Copies tightly packed texels into a texture and leaves it in the copy-destination layout.
    void fillTexture(RenderTexture& texture, uint32_t width, uint32_t height, RenderFormat format,
                     const std::vector<uint8_t>& bytes) {
        auto staging = makeBuffer((bytes.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
        write(*staging, bytes.data(), bytes.size());
        Prism::CommandWorkerScope scope(worker.get());
        const RenderTextureBarrier barrier{&texture, RenderTextureLayout::COPY_DEST};
        scope.list()->barriers(RenderBarrierStage::COPY, nullptr, 0, &barrier, 1);
        scope.list()->copyTextureRegion(
            RenderTextureCopyLocation::Subresource(&texture),
            RenderTextureCopyLocation::PlacedFootprint(staging.get(), format, width, height, 1, width));
    }

    std::unique_ptr<Prism::CommandWorker> worker;
};

TEST_F(RenderTargetTest, ResizeOnlyGrows) {
    RenderTarget target(0x100, RenderTarget::kColor, Prism::Multisampling{}, false);
    EXPECT_TRUE(target.isEmpty());
    EXPECT_TRUE(target.resize(worker.get(), 320, 240));
    const uint64_t made = target.generation;
    EXPECT_NE(made, 0u);
    const RenderTexture* texture = target.texture.get();
    EXPECT_FALSE(target.resize(worker.get(), 100, 100));
    EXPECT_EQ(target.texture.get(), texture);
    EXPECT_TRUE(target.resize(worker.get(), 400, 100));
    EXPECT_EQ(target.width, 400u);
    EXPECT_EQ(target.height, 240u);
    EXPECT_GT(target.generation, made);
    EXPECT_EQ(target.format, RenderFormat::R8G8B8A8_UNORM);
    // One sample: no resolved copy, the target itself is read.
    EXPECT_EQ(target.resolvedTexture, nullptr);
    EXPECT_EQ(target.readableTexture(), target.texture.get());
    EXPECT_EQ(target.coverageTexture, nullptr) << "lavapipe blends with two sources";
}

TEST_F(RenderTargetTest, WithoutDualSourceBlendingColourTargetsKeepCoverageBeside) {
    vulkanDevice->capabilities.dualSourceBlending = false;
    setupLibrary();
    RenderTarget target(0x200, RenderTarget::kColor, Prism::Multisampling{}, false);
    target.resize(worker.get(), 64, 32);
    ASSERT_NE(target.coverageTexture, nullptr);
    EXPECT_TRUE(target.coverageTexture->isValid());
    Prism::RenderFramebufferCache cache(device.get());
    const Prism::RenderFramebufferKey key{{0x200, 64, 2, 1}, {}, 0};
    auto& entry = cache.get(key, &target, nullptr);
    ASSERT_TRUE(entry.framebuffers[0]->isValid());
    EXPECT_EQ(entry.framebuffers[1], nullptr);
    {
        Prism::CommandWorkerScope scope(worker.get());
        target.clearColor(worker.get());
        target.copyToCoverage(worker.get());
        target.restoreCoverage(worker.get(), *library);
    }
    EXPECT_TRUE(target.coverageSynced);
    {
        Prism::CommandWorkerScope scope(worker.get());
        target.copyToCoverage(worker.get());
    }
    EXPECT_FALSE(target.coverageSynced) << "a synced coverage needs no copy, only the flag is dropped";
}

TEST_F(RenderTargetTest, DownsamplingByFourAveragesEveryBlock) {
    setupLibrary();
    RenderTarget target(0x300, RenderTarget::kColor, Prism::Multisampling{}, false);
    target.resize(worker.get(), 1280, 960);
    target.downsampleMultiplier = 4;
    // Each 4x4 block holds sixteen distinct values that sum to 16 x (base + 8).
    static constexpr uint8_t offsets[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 23};
    auto base = [](uint32_t bx, uint32_t by, uint32_t channel) { return (bx * 7 + by * 13 + channel * 31) % 200; };
    std::vector<uint8_t> texels(1280 * 960 * 4);
    for (uint32_t y = 0; y < 960; y++) {
        for (uint32_t x = 0; x < 1280; x++) {
            for (uint32_t c = 0; c < 4; c++) {
                texels[(y * 1280 + x) * 4 + c] = uint8_t(base(x / 4, y / 4, c) + offsets[(y % 4) * 4 + x % 4]);
            }
        }
    }
    fillTexture(*target.texture, 1280, 960, RenderFormat::R8G8B8A8_UNORM, texels);
    {
        Prism::CommandWorkerScope scope(worker.get());
        target.downsample(worker.get(), *library);
    }
    ASSERT_NE(target.downsampledTexture, nullptr);
    EXPECT_EQ(target.downsampledMultiplier, 4u);
    const auto result = readTexture(*target.downsampledTexture, 320, 240, RenderFormat::R8G8B8A8_UNORM, 4);
    for (uint32_t y = 0; y < 240; y++) {
        for (uint32_t x = 0; x < 320; x++) {
            for (uint32_t c = 0; c < 4; c++) {
                ASSERT_EQ(result[(y * 320 + x) * 4 + c], base(x, y, c) + 8) << x << "," << y << " channel " << c;
            }
        }
    }
}

TEST_F(RenderTargetTest, AChangeIsDrawnAtTheUniformScaleCentredAlongTheWiderAxis) {
    setupLibrary();
    Prism::FramebufferChangePool pool;
    auto& change = pool.use(worker.get(), Prism::FramebufferChangePool::kColor, 320, 240, false);
    std::vector<uint8_t> colors(320 * 256 * 4);
    std::vector<uint8_t> mask(320 * 256, 1);
    for (uint32_t i = 0; i < 320 * 256; i++) {
        colors[i * 4 + 0] = uint8_t(i);
        colors[i * 4 + 1] = uint8_t(i >> 8);
        colors[i * 4 + 2] = uint8_t(i * 7);
        colors[i * 4 + 3] = 0x80;
    }
    mask[10 * 320 + 20] = 0;
    fillTexture(*change.texture, 320, 256, RenderFormat::R8G8B8A8_UNORM, colors);
    fillTexture(*change.maskTexture, 320, 256, RenderFormat::R8_UINT, mask);

    RenderTarget target(0x400, RenderTarget::kColor, Prism::Multisampling{}, false);
    target.resize(worker.get(), 640, 360);
    target.resolutionScale = {2.0f, 1.5f};
    {
        Prism::CommandWorkerScope scope(worker.get());
        target.clearColor(worker.get());
        target.copyFromChange(worker.get(), change, 320, 240, 0, *library);
    }
    EXPECT_TRUE(target.needsResolve);
    const auto pixels = readTexture(*target.texture, 640, 360, RenderFormat::R8G8B8A8_UNORM, 4);
    const uint8_t cleared[4] = {0, 0, 0, 255};
    for (uint32_t y = 0; y < 360; y++) {
        for (uint32_t x = 0; x < 640; x++) {
            const uint8_t* got = &pixels[(y * 640 + x) * 4];
            if (x < 80 || x >= 560) {
                ASSERT_EQ(std::memcmp(got, cleared, 4), 0) << x << "," << y;
                continue;
            }
            // Pixel centres that fall on a change texel's edge may go either way.
            if ((2 * (x - 80) + 1) % 3 == 0 || (2 * y + 1) % 3 == 0) {
                continue;
            }
            const uint32_t sx = (2 * (x - 80) + 1) / 3;
            const uint32_t sy = (2 * y + 1) / 3;
            const uint32_t i = sy * 320 + sx;
            const uint8_t* expected = i == 10 * 320 + 20 ? cleared : &colors[i * 4];
            ASSERT_EQ(std::memcmp(got, expected, 4), 0) << x << "," << y;
        }
    }
}

TEST_F(RenderTargetTest, DepthTargetsClearThroughTheirDummyColourAttachment) {
    setupLibrary();
    RenderTarget depth(0x500, RenderTarget::kDepth, Prism::Multisampling{}, false);
    EXPECT_TRUE(depth.resize(worker.get(), 64, 32));
    EXPECT_EQ(depth.format, RenderFormat::D32_FLOAT);
    {
        Prism::CommandWorkerScope scope(worker.get());
        depth.clearDepth(worker.get());
    }
    ASSERT_NE(depth.dummyTexture, nullptr);
    EXPECT_TRUE(depth.needsResolve);
}

TEST(RenderTargetManagerTest, KeysFindTheirTargetAndOverridesWin) {
    Prism::RenderTargetManager manager;
    const Prism::RenderTargetKey color{0x1000, 320, 2, 1};
    const Prism::RenderTargetKey depth{0x1000, 320, 2, 2};
    RenderTarget* a = manager.get(color);
    EXPECT_EQ(manager.get(color), a);
    RenderTarget* b = manager.get(depth);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->kind, RenderTarget::kDepth);
    EXPECT_EQ(a->address, 0x1000u);
    RenderTarget other(0x2000, 1, Prism::Multisampling{}, false);
    manager.setOverride(color, &other);
    EXPECT_EQ(manager.get(color), &other);
    EXPECT_EQ(manager.get(color, true), a);
    manager.removeOverride(color);
    EXPECT_EQ(manager.get(color), a);
    manager.setOverride(color, &other);
    manager.clearOverrides();
    EXPECT_EQ(manager.get(color), a);
    manager.setHighPrecisionColor(true);
    EXPECT_TRUE(manager.get({0x3000, 320, 2, 1})->highPrecision);
    EXPECT_FALSE(a->highPrecision);
}

// Discarding the framebuffers destroys the targets but keeps what new ones get: the pipelines
// were built for those settings.
TEST(RenderTargetManagerTest, DestroyingTheTargetsKeepsTheSettingsForNewOnes) {
    Prism::RenderTargetManager manager;
    manager.setMultisampling(Prism::Multisampling::make(4, true));
    manager.setHighPrecisionColor(true);
    const Prism::RenderTargetKey color{0x1000, 320, 2, 1};
    RenderTarget other(0x2000, 1, Prism::Multisampling{}, false);
    manager.setOverride(color, &other);
    manager.destroyTargets();
    RenderTarget* made = manager.get(color);
    EXPECT_NE(made, &other);
    EXPECT_EQ(made->address, 0x1000u);
    EXPECT_TRUE(made->highPrecision);
    EXPECT_EQ(made->multisampling.sampleCount, 4u);
}

class RenderFramebufferCacheTest : public RenderTargetTest {};

TEST_F(RenderFramebufferCacheTest, DepthOnlyPairsHaveAReadOnlyTwinAndResizedTargetsAreDropped) {
    RenderTarget color(0x100, RenderTarget::kColor, Prism::Multisampling{}, false);
    RenderTarget depth(0x200, RenderTarget::kDepth, Prism::Multisampling{}, false);
    color.resize(worker.get(), 64, 64);
    depth.resize(worker.get(), 64, 64);
    Prism::RenderFramebufferCache cache(device.get());
    const Prism::RenderFramebufferKey depthOnly{{}, {0x200, 64, 2, 2}, 0};
    auto& d = cache.get(depthOnly, nullptr, &depth);
    ASSERT_TRUE(d.framebuffers[0]->isValid());
    ASSERT_TRUE(d.framebuffers[1]->isValid());
    EXPECT_EQ(d.depthGeneration, depth.generation);
    const Prism::RenderFramebufferKey both{{0x100, 64, 2, 1}, {0x200, 64, 2, 2}, 0};
    auto& pair = cache.get(both, &color, &depth);
    const rhi::RenderFramebuffer* first = pair.framebuffers[0].get();
    EXPECT_EQ(cache.get(both, &color, &depth).framebuffers[0].get(), first);

    const Prism::RenderFramebufferKey colorOnly{{0x100, 64, 2, 1}, {}, 0};
    auto& c = cache.get(colorOnly, &color, nullptr);
    EXPECT_EQ(c.framebuffers[1], nullptr);
    depth.resize(worker.get(), 128, 64);
    cache.removeTarget(&depth);
    EXPECT_EQ(&cache.get(colorOnly, &color, nullptr), &c) << "entries without the target stay";
    color.resize(worker.get(), 128, 64);
    cache.removeTarget(&color);
    auto& again = cache.get(both, &color, &depth);
    EXPECT_EQ(again.colorGeneration, color.generation);
    EXPECT_EQ(again.depthGeneration, depth.generation);
    EXPECT_EQ(again.framebuffers[0]->getWidth(), 128u);
    EXPECT_EQ(again.framebuffers[1]->getWidth(), 128u);
}

// Render-to-RAM and the workload thread each keep a cache over the same targets: a target grown
// through one must not be drawn through the other's framebuffer of its old textures.
TEST_F(RenderFramebufferCacheTest, AnEntryOfATargetGrownElsewhereIsMadeAgain) {
    RenderTarget color(0x100, RenderTarget::kColor, Prism::Multisampling{}, false);
    RenderTarget depth(0x200, RenderTarget::kDepth, Prism::Multisampling{}, false);
    color.resize(worker.get(), 64, 64);
    depth.resize(worker.get(), 64, 64);
    Prism::RenderFramebufferCache cache(device.get());
    const Prism::RenderFramebufferKey both{{0x100, 64, 2, 1}, {0x200, 64, 2, 2}, 0};
    cache.get(both, &color, &depth);
    // Grown together, as a pair's targets are, and this cache is not told.
    color.resize(worker.get(), 128, 96);
    depth.resize(worker.get(), 128, 96);
    auto& entry = cache.get(both, &color, &depth);
    EXPECT_EQ(entry.colorGeneration, color.generation);
    EXPECT_EQ(entry.depthGeneration, depth.generation);
    EXPECT_EQ(entry.framebuffers[0]->getWidth(), 128u);
    EXPECT_EQ(entry.framebuffers[0]->getHeight(), 96u);
}

// The targets are destroyed and made again when the renderer starts over (a new resolution, a new
// sample count); a new target may be made where a destroyed one lay. A cache that still holds the
// old one's entry must not take the new target for it: that entry's framebuffers name textures
// that are gone, and a pass begun on them ends the program inside the driver.
TEST_F(RenderFramebufferCacheTest, ATargetMadeWhereADestroyedOneLayGetsAnEntryOfItsOwn) {
    std::optional<RenderTarget> color;
    color.emplace(0x100, RenderTarget::kColor, Prism::Multisampling{}, false);
    color->resize(worker.get(), 64, 64);
    Prism::RenderFramebufferCache cache(device.get());
    const Prism::RenderFramebufferKey colorOnly{{0x100, 64, 2, 1}, {}, 0};
    const uint64_t old = cache.get(colorOnly, &*color, nullptr).colorGeneration;
    RenderTarget* const place = &*color;
    color.reset();
    color.emplace(0x100, RenderTarget::kColor, Prism::Multisampling{}, false);
    ASSERT_EQ(&*color, place);
    color->resize(worker.get(), 32, 16);
    auto& entry = cache.get(colorOnly, &*color, nullptr);
    EXPECT_NE(entry.colorGeneration, old);
    EXPECT_EQ(entry.framebuffers[0]->getWidth(), 32u);
    EXPECT_EQ(entry.framebuffers[0]->getHeight(), 16u);
}

}  // namespace
}  // namespace prism_test
