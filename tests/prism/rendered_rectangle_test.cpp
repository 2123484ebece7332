// End to end: a display list interpreted into a workload whose framebuffer pair the framebuffer
// renderer records into a render target, read back. A one-cycle rectangle of the primitive colour
// (two triangles through the raster ubershader) lands on the pixels it covers and nowhere else.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "gpu_fixture.h"
#include "prism/render/framebuffer_renderer.h"
#include "prism_fixture.h"

namespace prism_test {
namespace {

using namespace rhi;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;
constexpr uint32_t kColorImage = 0x100000;
constexpr uint32_t kPrimColor = 0x30C090FF;  // multiples of 8: unchanged by 5-bit quantisation

class RenderedRectangleTest : public GpuTest, protected DisplayListHarness {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setupLibrary();
        worker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics", RenderCommandListType::DIRECT);
        multisampling = Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
        shaderCache = std::make_unique<Prism::RasterShaderCache>(1, 1);
        shaderCache->setup(device.get(), RenderShaderFormat::SPIRV, *library, multisampling);
        ASSERT_TRUE(shaderCache->ubershader()->waitForPipelines());
        renderer = std::make_unique<Prism::FramebufferRenderer>(worker.get(), library.get());
        drawDataUploader = std::make_unique<Prism::BufferUploader>(device.get());
        rectangleUploader = std::make_unique<Prism::BufferUploader>(device.get());
        recordUploader = std::make_unique<Prism::BufferUploader>(device.get());
        color = targets.get(colorKey);
        depth = targets.get(depthKey);
        color->setupColor(worker.get(), kWidth, kHeight);
        depth->setupDepth(worker.get(), kWidth, kHeight);
        framebufferCache = std::make_unique<Prism::RenderFramebufferCache>(device.get());
        binding = &framebufferCache->get({colorKey, depthKey, 0}, color, depth);

        startTask();
        state.setWorkloadConsumer([this](Prism::Workload& w) { handed = w; });
    }

    void TearDown() override {
        renderer.reset();
        drawDataUploader.reset();
        rectangleUploader.reset();
        recordUploader.reset();
        buffers = Prism::WorkloadBuffers{};
        framebufferCache.reset();
        targets = Prism::RenderTargetManager{};
        shaderCache.reset();
        worker.reset();
        GpuTest::TearDown();
    }

    void clearTarget() {
        Prism::CommandWorkerScope scope(worker.get());
        const RenderTextureBarrier barriers[] = {{color->texture.get(), RenderTextureLayout::COLOR_WRITE},
                                                 {depth->texture.get(), RenderTextureLayout::DEPTH_WRITE}};
        scope.list()->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, barriers, 2);
        scope.list()->setFramebuffer(binding->framebuffers[0].get());
        scope.list()->clearColor(0, {0.0f, 0.0f, 0.0f, 0.0f});
    }

    // The workload's draw data, its draw records and the pair, in one submission. The draw data
    // is handed over first, as the full sync does, so that its buffers exist when the pair's draws
    // are built; the draw records follow the draws.
    void render(Prism::Workload& workload) {
        namespace Flag = RenderBufferFlag;
        namespace Slot = Prism::DrawSlot;
        auto upload = [](const auto& values, rhi::RenderBufferFlags usage, Prism::BufferPair& slot) {
            return Prism::BufferUpload{values.data(), 0, values.size(), sizeof(values[0]), usage, {}, &slot};
        };
        auto& slots = buffers.drawBuffers;
        buffers.reset();
        buffers.updateUploadRanges(workload);
        buffers.uploadDrawData(workload, *drawDataUploader);
        buffers.ensureOutputBuffers(device.get(), workload.worldIndices.size(), 0, false);
        tiles = workload.tileParams;
        tiles.resize(std::max<size_t>(tiles.size(), 1));
        rectangleUploader->submit({upload(workload.renderParams, Flag::STORAGE, slots[Slot::RDPParams]),
                                   upload(tiles, Flag::STORAGE, slots[Slot::RDPTiles]),
                                   upload(workload.rectPositions, Flag::VERTEX, slots[Slot::RectPositions]),
                                   upload(workload.rectTexcoords, Flag::VERTEX, slots[Slot::RectTexcoords]),
                                   upload(workload.rectColors, Flag::VERTEX, slots[Slot::RectColors])});

        renderer->resetFramebuffers(worker.get(), false, 1.0f, multisampling);
        Prism::FramebufferDrawRequest request;
        request.worker = worker.get();
        request.binding = binding;
        request.buffers = &buffers;
        request.shaderCache = shaderCache.get();
        request.ubershadersOnly = true;
        request.draws.workload = &workload;
        request.draws.nativeWidth = kWidth;
        request.draws.targetWidth = kWidth;
        request.draws.targetHeight = kHeight;
        renderer->buildFramebufferDraws(request);

        descriptions.clear();
        for (const Prism::RendererDraw& draw : renderer->draws()) {
            descriptions.push_back(draw.renderParams);
        }
        gpuTiles.assign(tiles.size(), Prism::GPUTile{});
        recordUploader->submit({upload(descriptions, Flag::STORAGE, slots[Slot::RenderParams]),
                                upload(gpuTiles, Flag::STORAGE, slots[Slot::GPUTiles])});
        renderer->prepareGPUData(worker.get(), buffers);
        {
            Prism::CommandWorkerScope scope(worker.get());
            renderer->recordPreamble(worker.get(),
                                     {drawDataUploader.get(), rectangleUploader.get(), recordUploader.get()}, nullptr,
                                     nullptr, buffers);
            renderer->recordFramebufferDraws(worker.get(), 0);
            renderer->waitForUploaders();
        }
        renderer->advanceFrame();
    }

    const Prism::RenderTargetKey colorKey{kColorImage, kWidth, 2, Prism::RenderTarget::kColor};
    const Prism::RenderTargetKey depthKey{0x200000, kWidth, 2, Prism::RenderTarget::kDepth};
    std::unique_ptr<Prism::CommandWorker> worker;
    Prism::Multisampling multisampling;
    std::unique_ptr<Prism::RasterShaderCache> shaderCache;
    std::unique_ptr<Prism::FramebufferRenderer> renderer;
    std::unique_ptr<Prism::BufferUploader> drawDataUploader;
    std::unique_ptr<Prism::BufferUploader> rectangleUploader;
    std::unique_ptr<Prism::BufferUploader> recordUploader;
    Prism::RenderTargetManager targets;
    Prism::RenderTarget* color = nullptr;
    Prism::RenderTarget* depth = nullptr;
    std::unique_ptr<Prism::RenderFramebufferCache> framebufferCache;
    Prism::RenderFramebufferEntry* binding = nullptr;
    Prism::WorkloadBuffers buffers;
    std::optional<Prism::Workload> handed;
    std::vector<Prism::ShaderDescription> descriptions;
    std::vector<Prism::RDPTile> tiles;
    std::vector<Prism::GPUTile> gpuTiles;
};

TEST_F(RenderedRectangleTest, AOneCycleRectangleCoversExactlyItsPixels) {
    run({gSetCImg(0, 2, kWidth, kColorImage),
         {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
         {0xEF0000F0, 0x00000000},  // one cycle, no colour or alpha dither, no blending or depth
         {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha from the primitive colour, both cycles
         {0xFA000000, kPrimColor},
         {0xF61E0168, 0x000A0078},  // rectangle 40, 30 - 120, 90; one cycle excludes the lower right
         gEndDL()});
    state.fullSync();
    ASSERT_TRUE(handed.has_value());
    ASSERT_EQ(handed->framebufferPairs.size(), 1u);
    ASSERT_EQ(handed->framebufferPairs[0].drawCallCount, 1u);
    clearTarget();
    render(*handed);
    ASSERT_EQ(renderer->draws().size(), 1u);
    EXPECT_EQ(renderer->draws()[0].kind, Prism::RendererDrawKind::Rectangles);

    const std::vector<uint8_t> pixels = readTexture(*color->texture, kWidth, kHeight, color->format, 4);
    const std::array<uint8_t, 4> prim{0x30, 0xC0, 0x90, 0xFF};
    const std::array<uint8_t, 4> background{0, 0, 0, 0};
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const uint8_t* p = &pixels[(y * kWidth + x) * 4];
            const bool inside = x >= 40 && x < 120 && y >= 30 && y < 90;
            const std::array<uint8_t, 4> expected = inside ? prim : background;
            if (std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]} != expected && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]) << " " << int(p[3]);
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace prism_test
