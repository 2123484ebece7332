#include "raster_fixture.h"

#include <cstring>

#include "prism/render/framebuffer_records.h"
#include "prism/shaders/pipeline_layout_builder.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_pipeline_settings.h"
#include "prism/shaders/raster_shaders.h"

namespace prism_test {

using namespace rhi;

namespace {

struct RenderIndicesRecord {
    uint32_t instanceIndex, faceIndicesStart, rdpTileIndex, rdpTileCount, highlightColor;
};

struct GPUTileRecord {
    float ulScale[2], tcScale[2];
    uint32_t texelShift[2], texelMask[2];
    float textureDimensions[3];
    uint32_t textureIndex, flags, padding[3];
};
static_assert(sizeof(GPUTileRecord) == 64);

}  // namespace

void RasterTest::SetUp() {
    GpuTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    setupLibrarySamplers();
    // lavapipe has no descriptor indexing: the texture arrays are bound with a fixed size.
    mainSet = std::make_unique<Prism::RasterMainSet>(library->linearSamplers, library->nearestSamplers,
                                                     device->getCapabilities().raytracing, device.get());
    textureSet = std::make_unique<Prism::BoundedTextureArraySet>(device.get());
    tmemSet = std::make_unique<Prism::BoundedTextureArraySet>(device.get());
    framebufferSet = std::make_unique<Prism::FramebufferSet>(device.get());
    Prism::PipelineLayoutBuilder builder;
    builder.begin();
    builder.addPushConstant(32, RenderShaderStageFlag::VERTEX | RenderShaderStageFlag::PIXEL);
    builder.addDescriptorSet(*mainSet);
    builder.addDescriptorSet(*textureSet);
    builder.addDescriptorSet(*tmemSet);
    builder.addDescriptorSet(*framebufferSet);
    RenderPipelineLayoutDesc layoutDesc = builder.end();
    layoutDesc.allowInputLayout = true;
    layout = device->createPipelineLayout(layoutDesc);
    const auto vs = Prism::rasterShaderSpirv(Prism::RasterShaderId::UberVS);
    const auto ps = Prism::rasterShaderSpirv(Prism::RasterShaderId::UberBoundedTexturesPS);
    vertexShader = device->createShader(vs.data(), vs.size_bytes(), "VSMain", RenderShaderFormat::SPIRV);
    pixelShader = device->createShader(ps.data(), ps.size_bytes(), "PSMain", RenderShaderFormat::SPIRV);
    color = makeTexture2D(kSize, kSize, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    depth = makeTexture2D(kSize, kSize, RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET);
    dummy = makeTexture2D(1, 1, RenderFormat::R32_FLOAT);
    const RenderTexture* attachments[] = {color.get()};
    RenderFramebufferDesc desc;
    desc.colorAttachments = attachments;
    desc.colorAttachmentsCount = 1;
    desc.depthAttachment = depth.get();
    framebuffer = device->createFramebuffer(desc);
    list->begin();
    const RenderTextureBarrier toRead{dummy.get(), RenderTextureLayout::SHADER_READ};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toRead, 1);
    submitAndWait(*list);
    for (uint32_t i = 0; i < Prism::kBoundedTextureSlots; i++) {
        textureSet->set()->setTexture(i, dummy.get(), RenderTextureLayout::SHADER_READ);
        tmemSet->set()->setTexture(i, dummy.get(), RenderTextureLayout::SHADER_READ);
    }
    framebufferSet->set()->setTexture(framebufferSet->indexOf(1), dummy.get(), RenderTextureLayout::SHADER_READ);
    framebufferSet->set()->setTexture(framebufferSet->indexOf(2), dummy.get(), RenderTextureLayout::SHADER_READ);
    // The framebuffer parameters: a native picture of kSize x kSize at scale 1.
    auto params = makeBuffer(256, RenderHeapType::UPLOAD, RenderBufferFlag::CONSTANT);
    const Prism::FramebufferParams native{{float(kSize), float(kSize)}, {1.0f, 1.0f}, 0.0f};
    std::memcpy(params->map(), &native, sizeof(native));
    params->unmap();
    framebufferSet->set()->setBuffer(framebufferSet->indexOf(0), params.get(), 256);
    buffers.push_back(std::move(params));
}

const rhi::RenderPipeline* RasterTest::variantPipeline(uint32_t variant) {
    // Made at its first draw: a case draws with one or two of the eight, and each costs the
    // driver a compile of the whole ubershader.
    std::unique_ptr<RenderPipeline>& made = pipelines[variant];
    if (made == nullptr) {
        Prism::RasterPipelineParams params;
        params.device = device.get();
        params.pipelineLayout = layout.get();
        params.vertexShader = vertexShader.get();
        params.pixelShader = pixelShader.get();
        params.framebufferBlend = true;
        params.depthClamp = true;
        params.depthTest = (variant & 1) != 0;
        params.depthWrite = (variant & 2) != 0;
        params.coverageAccumulate = (variant & 4) != 0;
        made = Prism::createRasterPipeline(params);
        EXPECT_TRUE(made->isValid()) << variant;
    }
    return made.get();
}

void RasterTest::TearDown() {
    for (auto& pipeline : pipelines) {
        pipeline.reset();
    }
    framebuffer.reset();
    mainSet.reset();
    textureSet.reset();
    tmemSet.reset();
    framebufferSet.reset();
    buffers.clear();
    tileTextures.clear();
    color.reset();
    depth.reset();
    dummy.reset();
    vertexShader.reset();
    pixelShader.reset();
    layout.reset();
    GpuTest::TearDown();
}

void RasterTest::setTiles(const std::vector<RasterTile>& rasterTiles) {
    tiles.clear();
    tileSizes.clear();
    for (size_t i = 0; i < rasterTiles.size(); i++) {
        const RasterTile& t = rasterTiles[i];
        auto texture = makeTexture2D(t.width, t.height, RenderFormat::R8G8B8A8_UNORM);
        auto staging = makeBuffer((t.rgba.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
        write(*staging, t.rgba.data(), t.rgba.size());
        list->begin();
        const RenderTextureBarrier toCopy{texture.get(), RenderTextureLayout::COPY_DEST};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toCopy, 1);
        list->copyTextureRegion(RenderTextureCopyLocation::Subresource(texture.get()),
                                RenderTextureCopyLocation::PlacedFootprint(staging.get(), RenderFormat::R8G8B8A8_UNORM,
                                                                           t.width, t.height, 1, t.width));
        const RenderTextureBarrier toRead{texture.get(), RenderTextureLayout::SHADER_READ};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toRead, 1);
        submitAndWait(*list);
        textureSet->set()->setTexture(static_cast<uint32_t>(i), texture.get(), RenderTextureLayout::SHADER_READ);
        tileTextures.push_back(std::move(texture));
        tiles.push_back(t.tile);
        tileSizes.push_back({t.width, t.height});
    }
}

void RasterTest::clearTarget(std::array<uint8_t, 4> c, float depthValue) {
    list->begin();
    const RenderTextureBarrier toTargets[] = {{color.get(), RenderTextureLayout::COLOR_WRITE},
                                              {depth.get(), RenderTextureLayout::DEPTH_WRITE}};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, toTargets, 2);
    list->setFramebuffer(framebuffer.get());
    list->clearColor(0, {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f});
    list->clearDepth(true, false, depthValue, 0);
    submitAndWait(*list);
}

void RasterTest::draw(const RasterDraw& d, const rhi::RenderPipeline* pipeline) {
    std::vector<GPUTileRecord> gpuTiles(std::max<size_t>(tiles.size(), 1));
    for (size_t i = 0; i < tiles.size(); i++) {
        GPUTileRecord& g = gpuTiles[i];
        g = {{1, 1}, {1, 1}, {0, 0}, {~0u, ~0u}, {0, 0, 1}, static_cast<uint32_t>(i), 0, {}};
        g.textureDimensions[0] = static_cast<float>(tileSizes[i][0]);
        g.textureDimensions[1] = static_cast<float>(tileSizes[i][1]);
    }
    std::vector<Prism::RDPTile> tileRecords = tiles;
    tileRecords.resize(std::max<size_t>(tiles.size(), 1));
    const std::vector<RenderIndicesRecord> indices{{0, 0, 0, static_cast<uint32_t>(tiles.size()), 0}};
    const std::vector<Prism::ShaderDescription> descriptions{d.description};
    const std::vector<Prism::RDPParams> params{d.params};
    const std::vector<uint32_t> frame{7, 0, 0x3F800000u};

    const float s0 = d.st[0], t0 = d.st[1];
    const float s1 = s0 + d.step[0] * kSize, t1 = t0 + d.step[1] * kSize;
    // The whole target: a rectangle's corners in clip space, a triangle's in native pixels as the
    // vertex pass leaves them.
    const bool rectangle = (d.description.flags & 1u) != 0;
    const float left = rectangle ? -1.0f : 0.0f;
    const float right = rectangle ? 1.0f : float(kSize);
    const float top = rectangle ? 1.0f : 0.0f;
    const float bottom = rectangle ? -1.0f : float(kSize);
    const std::vector<std::array<float, 4>> positions{{left, top, d.depth, 1},    {right, top, d.depth, 1},
                                                      {left, bottom, d.depth, 1}, {right, bottom, d.depth, 1},
                                                      {right, top, d.depth, 1},   {left, bottom, d.depth, 1}};
    const std::vector<std::array<float, 2>> uvs{{s0, t0}, {s1, t0}, {s0, t1}, {s1, t1}, {s1, t0}, {s0, t1}};
    const std::vector<std::array<float, 4>> colors(6, d.shade);

    auto storage = [&](const std::vector<uint8_t>& bytes, uint32_t binding, uint32_t stride) {
        auto buffer = uploadBuffer(bytes, RenderBufferFlag::STORAGE);
        const RenderBufferStructuredView view{stride, 0};
        mainSet->set()->setBuffer(mainSet->indexOf(binding), buffer.get(), bytes.size(), &view);
        buffers.push_back(std::move(buffer));
    };
    auto frameBuffer = uploadBuffer(bytesOf(frame), RenderBufferFlag::CONSTANT);
    mainSet->set()->setBuffer(mainSet->indexOf(1), frameBuffer.get(), 256);
    buffers.push_back(std::move(frameBuffer));
    storage(bytesOf(params), 2, sizeof(Prism::RDPParams));
    storage(bytesOf(tileRecords), 3, sizeof(Prism::RDPTile));
    storage(bytesOf(gpuTiles), 4, sizeof(GPUTileRecord));
    storage(bytesOf(indices), 5, sizeof(RenderIndicesRecord));
    storage(bytesOf(descriptions), 6, sizeof(Prism::ShaderDescription));
    auto vertices = [&](const auto& values) {
        auto buffer = uploadBuffer(bytesOf(values), RenderBufferFlag::VERTEX);
        const RenderVertexBufferView view{{buffer.get(), 0}, static_cast<uint32_t>(values.size() * sizeof(values[0]))};
        buffers.push_back(std::move(buffer));
        return view;
    };
    const RenderVertexBufferView views[] = {vertices(positions), vertices(uvs), vertices(colors)};
    const RenderInputSlot slots[] = {{0, 16, RenderInputSlotClassification::PER_VERTEX_DATA},
                                     {1, 8, RenderInputSlotClassification::PER_VERTEX_DATA},
                                     {2, 16, RenderInputSlotClassification::PER_VERTEX_DATA}};

    // The renderer's own choice of the ubershader's depth and coverage state.
    const Prism::RasterPipelineSettings settings = Prism::rasterPipelineSettings(d.description);
    const bool depthTest = settings.depthTest, depthWrite = settings.depthWrite;
    const bool accumulate = settings.coverageAccumulate;
    list->begin();
    const RenderTextureBarrier toTargets[] = {{color.get(), RenderTextureLayout::COLOR_WRITE},
                                              {depth.get(), RenderTextureLayout::DEPTH_WRITE}};
    list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, toTargets, 2);
    list->setFramebuffer(framebuffer.get());
    list->setPipeline(pipeline != nullptr ? pipeline : variantPipeline(depthTest + 2 * depthWrite + 4 * accumulate));
    list->setGraphicsPipelineLayout(layout.get());
    list->setGraphicsDescriptorSet(mainSet->set(), 0);
    list->setGraphicsDescriptorSet(textureSet->set(), 1);
    list->setGraphicsDescriptorSet(tmemSet->set(), 2);
    list->setGraphicsDescriptorSet(framebufferSet->set(), 3);
    // The program's screen transform of a draw over the whole pair: scale 1 and the half-pixel
    // offset (1 / W, -1 / H) that moves the console's pixel corners onto the device's centres.
    const Prism::RasterParams push{0, {}, {1.0f, 1.0f}, {1.0f / float(kSize), -1.0f / float(kSize)}};
    list->setGraphicsPushConstants(0, &push, 0, sizeof(push));
    const RenderViewport viewport{0.0f, 0.0f, float(kSize), float(kSize), 0.0f, 1.0f};
    list->setViewports(&viewport, 1);
    const RenderRect scissor{0, 0, int32_t(kSize), int32_t(kSize)};
    list->setScissors(&scissor, 1);
    list->setVertexBuffers(0, views, 3, slots);
    list->drawInstanced(6, 1, 0, 0);
    submitAndWait(*list);
}

std::vector<uint8_t> RasterTest::readColor() {
    return readTexture(*color, kSize, kSize, RenderFormat::R8G8B8A8_UNORM, 4);
}

}  // namespace prism_test
