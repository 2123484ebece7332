#include "rendered_frame_fixture.h"

#include <algorithm>

namespace prism_test {

using namespace rhi;

void RenderedFrameTest::SetUp() {
    GpuTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    setupLibrary();
    worker = std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics", RenderCommandListType::DIRECT);
    copyWorker = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", RenderCommandListType::COPY);
    textureCache = std::make_unique<Prism::TextureCache>(worker.get(), copyWorker.get(), library.get());
    multisampling = Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
    // No pipeline threads: a case's draws build the ubershader variants they use and no others,
    // each costing the driver a compile of the whole ubershader.
    shaderCache = std::make_unique<Prism::RasterShaderCache>(1, 0);
    shaderCache->setup(device.get(), RenderShaderFormat::SPIRV, *library, multisampling);
    renderer = std::make_unique<Prism::FramebufferRenderer>(worker.get(), library.get());
    processPass = std::make_unique<Prism::RendererDescriptorSets>(device.get());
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
    textureUploads = std::make_unique<Prism::TileTextureUploads>(*textureCache);
    state.setTextureSink([this](const Prism::TextureTile& tile, const Prism::Tmem& tmem) {
        textureUploads->upload(tile, tmem, state.workloadCounter());
    });
    state.setShaderSink([this](const Prism::ShaderDescription& description) { shaderCache->submit(description); });
}

void RenderedFrameTest::TearDown() {
    renderer.reset();
    textureUploads.reset();
    textureCache.reset();
    copyWorker.reset();
    processPass.reset();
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

Prism::Workload& RenderedFrameTest::interpret(const Commands& commands, uint32_t physical) {
    handed.reset();
    run(commands, physical);
    state.fullSync();
    textureUploads->waitForQueued();
    textureUploads->evict(state.workloadCounter());
    EXPECT_TRUE(handed.has_value());
    return *handed;
}

void RenderedFrameTest::clearTarget() {
    Prism::CommandWorkerScope scope(worker.get());
    const RenderTextureBarrier barriers[] = {{color->texture.get(), RenderTextureLayout::COLOR_WRITE},
                                             {depth->texture.get(), RenderTextureLayout::DEPTH_WRITE}};
    scope.list()->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, barriers, 2);
    scope.list()->setFramebuffer(binding->framebuffers[0].get());
    scope.list()->clearColor(0, {0.0f, 0.0f, 0.0f, 0.0f});
}

void RenderedFrameTest::render(Prism::Workload& workload) {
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

    // As the workload thread does: textures evicted meanwhile are freed once no work samples them.
    textureCache->incrementLock();
    renderer->copyTextureCacheState(*textureCache);
    renderer->resetFramebuffers(worker.get(), false, 1.0f, multisampling);
    Prism::FramebufferDrawRequest request;
    request.worker = worker.get();
    request.binding = binding;
    request.buffers = &buffers;
    request.shaderCache = shaderCache.get();
    request.ubershadersOnly = ubershadersOnly;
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
    renderer->resolveGPUTiles(workload.textureTiles, gpuTiles, framebufferManager, *textureCache, workload.id);
    recordUploader->submit({upload(descriptions, Flag::STORAGE, slots[Slot::RenderParams]),
                            upload(gpuTiles, Flag::STORAGE, slots[Slot::GPUTiles])});
    processPass->setup(workload, buffers, 0.0f, 1.0f);
    renderer->prepareGPUData(worker.get(), buffers);
    {
        Prism::CommandWorkerScope scope(worker.get());
        renderer->recordPreamble(worker.get(), {drawDataUploader.get(), rectangleUploader.get(), recordUploader.get()},
                                 processPass.get(), nullptr, buffers);
        renderer->recordFramebufferDraws(worker.get(), 0);
        renderer->waitForUploaders();
    }
    renderer->advanceFrame();
    textureCache->decrementLock();
}

std::vector<Pixel> RenderedFrameTest::readPixels() {
    const std::vector<uint8_t> bytes = readTexture(*color->texture, kWidth, kHeight, color->format, 4);
    std::vector<Pixel> pixels(kWidth * kHeight);
    for (size_t i = 0; i < pixels.size(); i++) {
        pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    }
    return pixels;
}

}  // namespace prism_test
