// One framebuffer pair of 1,000 draw calls as the workload thread handles it every frame: 600
// triangle draws in perspective and orthographic projections, 320 2D rectangles with widescreen
// origins (some repeated across the widened screen), 80 fills and 20 vertex-test groups, drawn
// onto a target twice as wide as the console's. First the draw list alone, on the CPU; then the
// CPU side of recording it on the machine's Vulkan driver: building, descriptor updates and the
// commands of the pair, without submitting them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "prism/render/draw_lists.h"
#include "prism/render/framebuffer_renderer.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace {

Prism::SubpixelRect pixels(int left, int top, int right, int bottom) {
    return {left * 4, top * 4, right * 4, bottom * 4};
}

Prism::Workload makeWorkload() {
    Prism::Workload workload;
    for (int v = 0; v < 4; ++v) {
        const float width = 40.0f + 70.0f * static_cast<float>(v);
        workload.viewports.push_back({{width, 120.0f, 1.0f}, {160.0f, 120.0f, 0.0f}});
        workload.viewportOrigins.push_back(static_cast<std::int16_t>(v == 3 ? 0 : 2048));
        workload.clipRatios.push_back({1, 1, -1, -1});
    }
    Prism::FramebufferPair& pair = workload.framebufferPairs.emplace_back();
    pair.colorWidth = 320;
    pair.colorSiz = 2;
    pair.scissorUnion = pixels(0, 0, 320, 240);
    constexpr std::uint16_t kOrigins[] = {2048, 0, 1024, 2049, 2050, 2052, 2053, 2048};
    std::uint32_t face = 0, rectVertex = 0;
    for (int i = 0; i < 1000; ++i) {
        Prism::DrawCall dc;
        dc.index = i;
        dc.scissor = pixels(0, 0, 320, 240);
        dc.otherModeLow = (i % 3 == 0) ? 0x30 : 0xC10;
        dc.otherModeHigh = 0x80;
        dc.triangleCount = 2 + i % 5;
        const int phase = i % 50;
        Prism::ProjectionType type = Prism::ProjectionType::Rectangle;
        std::uint32_t viewport = 0;
        if (phase < 30) {
            type = phase < 20 ? Prism::ProjectionType::Perspective : Prism::ProjectionType::Orthographic;
            viewport = static_cast<std::uint32_t>(i / 50 % 4);
            dc.triangleIndexStart = face;
            face += 3 * dc.triangleCount;
            dc.vertexTestKind = phase == 0 ? 1 : phase == 3 ? 2 : 0;
        } else if (phase < 34) {
            dc.otherModeHigh = 3u << 20;
            dc.rect = phase == 30 ? pixels(0, 0, 320, 240) : pixels(20, 20, 300, 200);
            dc.fillColor = 0xFFFC0001u + static_cast<std::uint32_t>(i);
        } else {
            const std::uint16_t origin = kOrigins[i % 8];
            dc.rect = pixels(8 * (i % 30), 10 + i % 40, 8 * (i % 30) + 24, 40 + i % 40);
            dc.rectOriginLeft = dc.rectOriginRight = origin;
            dc.rectIndexStart = rectVertex;
            rectVertex += 6;
        }
        if (!pair.lastProjectionMatches(viewport, type)) {
            pair.addProjection(viewport, type);
        }
        pair.addDrawCall(dc);
    }
    return workload;
}

Prism::DrawListRequest drawRequest(const Prism::Workload& workload) {
    Prism::DrawListRequest request;
    request.workload = &workload;
    request.nativeWidth = 320;
    request.targetWidth = 1280;
    request.targetHeight = 480;
    request.resolutionScale = {4.0f, 2.0f};
    request.sourceAspectRatio = 4.0f / 3.0f;
    request.targetAspectRatio = 8.0f / 3.0f;
    request.postBlendDither = true;
    return request;
}

void BM_DrawListOfOneThousandDrawCallPair(benchmark::State& state) {
    const Prism::Workload workload = makeWorkload();
    const Prism::DrawListRequest request = drawRequest(workload);
    Prism::DrawListBuilder builder;
    std::vector<std::uint32_t> drawList;
    Prism::FloatViewport viewport;
    for (auto _ : state) {
        builder.reset();
        drawList.clear();
        builder.build(request, drawList, viewport);
        benchmark::DoNotOptimize(builder.draws.data());
    }
    state.counters["draws"] = static_cast<double>(builder.draws.size());
}
BENCHMARK(BM_DrawListOfOneThousandDrawCallPair)->Unit(benchmark::kMicrosecond);

class Recording {
public:
    Recording() : workload(makeWorkload()) {
        interface_ = rhi::createVulkanInterface(rhi::VulkanInterfaceOptions{});
        device_ = interface_->createDevice("");
        library_ = std::make_unique<Prism::ShaderLibrary>(false, false);
        library_->setup(interface_.get(), device_.get());
        const Prism::Multisampling multisampling =
            Prism::Multisampling::make(1, device_->getCapabilities().sampleLocations);
        worker = std::make_unique<Prism::CommandWorker>(device_.get(), "Bench", rhi::RenderCommandListType::DIRECT);
        cache_ = std::make_unique<Prism::RasterShaderCache>(1, 2);
        cache_->setup(device_.get(), rhi::RenderShaderFormat::SPIRV, *library_, multisampling);
        cache_->ubershader()->waitForPipelines();
        renderer = std::make_unique<Prism::FramebufferRenderer>(worker.get(), library_.get());
        const Prism::RenderTargetKey colorKey{0x100000, 320, 2, Prism::RenderTarget::kColor};
        const Prism::RenderTargetKey depthKey{0x200000, 320, 2, Prism::RenderTarget::kDepth};
        Prism::RenderTarget* color = targets_.get(colorKey);
        Prism::RenderTarget* depth = targets_.get(depthKey);
        color->setupColor(worker.get(), 1280, 480);
        depth->setupDepth(worker.get(), 1280, 480);
        framebuffers_ = std::make_unique<Prism::RenderFramebufferCache>(device_.get());
        request.binding = &framebuffers_->get({colorKey, depthKey, 0}, color, depth);
        workload.worldIndices.assign(64, 0);
        workload.faceIndices.assign(4096, 0);
        workload.rectPositions.assign(2048, {0.0f, 0.0f, 0.5f, 1.0f});
        uploadVertexSlots();
        request.worker = worker.get();
        request.buffers = &buffers;
        request.shaderCache = cache_.get();
        request.ubershadersOnly = true;
        request.draws = drawRequest(workload);
        renderer->resetFramebuffers(worker.get(), false, 1.0f, multisampling);
        this->multisampling = multisampling;
    }
    ~Recording() {
        renderer.reset();
        buffers = Prism::WorkloadBuffers{};
        framebuffers_.reset();
        targets_ = Prism::RenderTargetManager{};
        cache_.reset();
        worker.reset();
        library_.reset();
    }

    Prism::Workload workload;
    Prism::WorkloadBuffers buffers;
    Prism::FramebufferDrawRequest request;
    Prism::Multisampling multisampling;
    std::unique_ptr<Prism::CommandWorker> worker;
    std::unique_ptr<Prism::FramebufferRenderer> renderer;

private:
    void uploadVertexSlots() {
        buffers.ensureOutputBuffers(device_.get(), workload.worldIndices.size(), 4096, false);
        Prism::BufferUploader uploader(device_.get());
        namespace Slot = Prism::DrawSlot;
        namespace Flag = rhi::RenderBufferFlag;
        const std::vector<std::uint8_t> texcoords(workload.rectPositions.size() * 8, 0);
        uploader.submit({{workload.faceIndices.data(),
                          0,
                          workload.faceIndices.size(),
                          4,
                          Flag::INDEX | Flag::STORAGE,
                          {},
                          &buffers.drawBuffers[Slot::FaceIndices]},
                         {workload.rectPositions.data(),
                          0,
                          workload.rectPositions.size(),
                          16,
                          Flag::VERTEX,
                          {},
                          &buffers.drawBuffers[Slot::RectPositions]},
                         {texcoords.data(),
                          0,
                          workload.rectPositions.size(),
                          8,
                          Flag::VERTEX,
                          {},
                          &buffers.drawBuffers[Slot::RectTexcoords]},
                         {workload.rectPositions.data(),
                          0,
                          workload.rectPositions.size(),
                          16,
                          Flag::VERTEX,
                          {},
                          &buffers.drawBuffers[Slot::RectColors]}});
        uploader.waitForIdle();
    }

    std::unique_ptr<rhi::RenderInterface> interface_;
    std::unique_ptr<rhi::RenderDevice> device_;
    std::unique_ptr<Prism::ShaderLibrary> library_;
    std::unique_ptr<Prism::RasterShaderCache> cache_;
    Prism::RenderTargetManager targets_;
    std::unique_ptr<Prism::RenderFramebufferCache> framebuffers_;
};

void BM_RecordOneThousandDrawCallPair(benchmark::State& state) {
    Recording recording;
    Prism::FramebufferRenderer& renderer = *recording.renderer;
    rhi::RenderCommandList* list = recording.worker->commandList.get();
    for (auto _ : state) {
        renderer.resetFramebuffers(recording.worker.get(), false, 1.0f, recording.multisampling);
        renderer.buildFramebufferDraws(recording.request);
        renderer.prepareGPUData(recording.worker.get(), recording.buffers);
        list->begin();
        renderer.recordFramebufferDraws(recording.worker.get(), 0);
        list->end();
        renderer.waitForUploaders();
        renderer.advanceFrame();
    }
}
BENCHMARK(BM_RecordOneThousandDrawCallPair)->Unit(benchmark::kMicrosecond);

}  // namespace
