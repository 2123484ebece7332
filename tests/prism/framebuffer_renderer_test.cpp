// The framebuffer renderer recording a 32 x 8 pair on the device under the validation layer. The
// command list is observed through a forwarding recorder, so each test states which state changes,
// clears, passes and draws its draw list becomes, and the work still runs on the GPU.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gpu_fixture.h"
#include "prism/render/framebuffer_renderer.h"
#include "recording_command_list.h"

namespace prism_test {
namespace {

using Prism::DrawCall;
using Prism::ProjectionType;
using Prism::SubpixelRect;
using Lines = std::vector<std::string>;

constexpr uint32_t kTargetWidth = 32;
constexpr uint32_t kTargetHeight = 8;
constexpr uint32_t kFillMode = 3u << 20;
constexpr uint32_t kDepthCompareAndUpdate = 0x30;
constexpr uint32_t kDecal = 0xC10;  // depth mode decal, compared

SubpixelRect pixels(int left, int top, int right, int bottom) { return {left * 4, top * 4, right * 4, bottom * 4}; }

class FramebufferRendererTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setupLibrary();
        worker = std::make_unique<Prism::CommandWorker>(device.get(), "Workload Graphics",
                                                        rhi::RenderCommandListType::DIRECT);
        multisampling = Prism::Multisampling::make(1, device->getCapabilities().sampleLocations);
        // No pipeline threads: the draws build the ubershader variants they use and no others.
        shaderCache = std::make_unique<Prism::RasterShaderCache>(1, 0);
        shaderCache->setup(device.get(), rhi::RenderShaderFormat::SPIRV, *library, multisampling);
        renderer = std::make_unique<Prism::FramebufferRenderer>(worker.get(), library.get());
        drawDataUploader = std::make_unique<Prism::BufferUploader>(device.get());
        testUploader = std::make_unique<Prism::BufferUploader>(device.get());
        color = targets.get(colorKey);
        depth = targets.get(depthKey);
        color->setupColor(worker.get(), kTargetWidth, kTargetHeight);
        depth->setupDepth(worker.get(), kTargetWidth, kTargetHeight);
        framebufferCache = std::make_unique<Prism::RenderFramebufferCache>(device.get());
        binding = &framebufferCache->get({colorKey, depthKey, 0}, color, depth);

        workload.viewports.push_back({{16.0f, 4.0f, 1.0f}, {16.0f, 4.0f, 0.0f}});
        workload.viewportOrigins.push_back(2048);
        workload.clipRatios.push_back({1, 1, -1, -1});
        workload.framebufferPairs.emplace_back();
        pair().colorWidth = kTargetWidth;
        pair().colorSiz = 2;
        pair().scissorUnion = pixels(0, 0, kTargetWidth, kTargetHeight);
        workload.worldIndices.assign(3, 0);
        workload.rectPositions.assign(24, {0.0f, 0.0f, 0.5f, 1.0f});
        request.worker = worker.get();
        request.binding = binding;
        request.buffers = &buffers;
        request.shaderCache = shaderCache.get();
        request.ubershadersOnly = true;
        request.draws.workload = &workload;
        request.draws.nativeWidth = kTargetWidth;
        request.draws.targetWidth = kTargetWidth;
        request.draws.targetHeight = kTargetHeight;
    }

    void TearDown() override {
        renderer.reset();
        drawDataUploader.reset();
        testUploader.reset();
        buffers = Prism::WorkloadBuffers{};
        framebufferCache.reset();
        targets = Prism::RenderTargetManager{};
        shaderCache.reset();
        worker.reset();
        replacedOutput.reset();
        GpuTest::TearDown();
    }

    Prism::FramebufferPair& pair() { return workload.framebufferPairs[0]; }

    DrawCall& add(ProjectionType type, DrawCall drawCall) {
        if (!pair().lastProjectionMatches(0, type)) {
            pair().addProjection(0, type);
        }
        if (drawCall.scissor.isNull()) {
            drawCall.scissor = pixels(0, 0, kTargetWidth, kTargetHeight);
        }
        pair().addDrawCall(drawCall);
        return pair().projections.back().drawCalls.back();
    }

    DrawCall rectangle(uint32_t otherModeLow, uint32_t firstVertex) {
        DrawCall dc;
        dc.rect = pixels(2, 1, 10, 5);
        dc.otherModeLow = otherModeLow;
        dc.triangleCount = 2;
        dc.rectIndexStart = firstVertex;
        return dc;
    }

    template <typename T>
    static Prism::BufferUpload upload(const std::vector<T>& values, rhi::RenderBufferFlags usage,
                                      Prism::BufferPair& slot) {
        return {values.data(), 0, values.size(), sizeof(T), usage, {}, &slot};
    }

    // The vertices and indices the draws read, handed over before the draws are built as the
    // full sync does, so that their buffers exist when the pair's views are taken.
    void uploadDrawData() {
        records.texcoords.assign(workload.rectPositions.size(), {0.0f, 0.0f});
        records.colors.assign(workload.rectPositions.size(), {1.0f, 1.0f, 1.0f, 1.0f});
        if (workload.faceIndices.empty()) {
            workload.faceIndices.assign(3, 0);
        }
        namespace Flag = rhi::RenderBufferFlag;
        namespace Slot = Prism::DrawSlot;
        auto& slots = buffers.drawBuffers;
        drawDataUploader->submit({upload(workload.faceIndices, Flag::INDEX | Flag::STORAGE, slots[Slot::FaceIndices]),
                                  upload(workload.rectPositions, Flag::VERTEX, slots[Slot::RectPositions]),
                                  upload(records.texcoords, Flag::VERTEX, slots[Slot::RectTexcoords]),
                                  upload(records.colors, Flag::VERTEX, slots[Slot::RectColors])});
    }

    // What the shaders read besides the renderer's own records, one element per draw at least.
    void uploadDrawRecords() {
        const size_t draws = std::max<size_t>(renderer->draws().size(), 1);
        records.params.assign(draws, Prism::RDPParams{});
        records.descriptions.clear();
        for (const Prism::RendererDraw& draw : renderer->draws()) {
            records.descriptions.push_back(draw.renderParams);
        }
        records.descriptions.resize(draws);
        records.tiles.assign(1, Prism::RDPTile{});
        records.gpuTiles.assign(1, Prism::GPUTile{});
        namespace Flag = rhi::RenderBufferFlag;
        namespace Slot = Prism::DrawSlot;
        auto& slots = buffers.drawBuffers;
        testUploader->submit({upload(records.params, Flag::STORAGE, slots[Slot::RDPParams]),
                              upload(records.descriptions, Flag::STORAGE, slots[Slot::RenderParams]),
                              upload(records.tiles, Flag::STORAGE, slots[Slot::RDPTiles]),
                              upload(records.gpuTiles, Flag::STORAGE, slots[Slot::GPUTiles])});
    }

    void nameObjects(RecordingCommandList& spy) {
        spy.name(binding->framebuffers[0].get(), "fb-writable");
        spy.name(binding->framebuffers[1].get(), "fb-read-only");
        spy.name(color->texture.get(), "color");
        spy.name(depth->texture.get(), "depth");
        const Prism::RendererFramebuffer& record = renderer->framebuffers()[0];
        spy.name(record.setWithDepth->set(), "with-depth");
        spy.name(record.setWithDummyDepth->set(), "with-dummy");
        const Prism::RasterUbershader& uber = *shaderCache->ubershader();
        // Only the pipelines the frame's draws asked for exist.
        const auto nameBuilt = [&](const rhi::RenderPipeline* pipeline, const std::string& name) {
            if (pipeline != nullptr) {
                spy.name(pipeline, name);
            }
        };
        for (uint32_t k = 0; k < Prism::RasterUbershader::kVariantCount; k++) {
            nameBuilt(uber.pipelines[k].get(), "uber-" + std::to_string(k));
        }
        nameBuilt(uber.postBlendNoiseAdd.get(), "noise-add");
        nameBuilt(uber.postBlendNoiseSubtract.get(), "noise-subtract");
        nameBuilt(uber.postBlendNoiseNegativeSubtract.get(), "noise-negative");
        spy.name(library->rspVertexTestZ.pipeline.get(), "vertex-test");
        spy.name(buffers.outputBuffers[Prism::OutputSlot::Indices].buffer.get(), "test-indices");
        spy.name(buffers.outputBuffers[Prism::OutputSlot::ScreenPositions].buffer.get(), "screen-positions");
        spy.name(buffers.drawBuffers[Prism::DrawSlot::FaceIndices].gpuBuffer.get(), "faces");
        spy.name(buffers.drawBuffers[Prism::DrawSlot::RectPositions].gpuBuffer.get(), "rect-positions");
    }

    // One frame of the workload's pair, recorded through the recorder and run to completion.
    std::unique_ptr<RecordingCommandList> drawFrame() {
        renderer->resetFramebuffers(worker.get(), false, 1.0f, multisampling);
        buffers.ensureOutputBuffers(device.get(), workload.worldIndices.size(), 64, false);
        if (replacedOutput != nullptr) {
            buffers.outputBuffers[Prism::OutputSlot::ScreenPositions].buffer = std::move(replacedOutput);
        }
        uploadDrawData();
        renderer->buildFramebufferDraws(request);
        uploadDrawRecords();
        renderer->prepareGPUData(worker.get(), buffers);
        auto spy = std::make_unique<RecordingCommandList>(std::move(worker->commandList));
        nameObjects(*spy);
        worker->commandList = std::move(spy);
        {
            Prism::CommandWorkerScope scope(worker.get());
            renderer->recordPreamble(worker.get(), {drawDataUploader.get(), testUploader.get()}, nullptr, nullptr,
                                     buffers);
            renderer->recordFramebufferDraws(worker.get(), 0);
            renderer->waitForUploaders();
            auto* recorder = static_cast<RecordingCommandList*>(worker->commandList.release());
            spy.reset(recorder);
            worker->commandList = std::move(recorder->inner);
        }
        renderer->advanceFrame();
        return spy;
    }

    struct DrawRecords {
        std::vector<Prism::RDPParams> params;
        std::vector<Prism::ShaderDescription> descriptions;
        std::vector<Prism::RDPTile> tiles;
        std::vector<Prism::GPUTile> gpuTiles;
        std::vector<std::array<float, 2>> texcoords;
        std::vector<Prism::Vector4> colors;
    };

    const Prism::RenderTargetKey colorKey{0x100000, kTargetWidth, 2, Prism::RenderTarget::kColor};
    const Prism::RenderTargetKey depthKey{0x200000, kTargetWidth, 2, Prism::RenderTarget::kDepth};
    std::unique_ptr<Prism::CommandWorker> worker;
    Prism::Multisampling multisampling;
    std::unique_ptr<Prism::RasterShaderCache> shaderCache;
    std::unique_ptr<Prism::FramebufferRenderer> renderer;
    std::unique_ptr<Prism::BufferUploader> drawDataUploader;
    std::unique_ptr<Prism::BufferUploader> testUploader;
    Prism::RenderTargetManager targets;
    Prism::RenderTarget* color = nullptr;
    Prism::RenderTarget* depth = nullptr;
    std::unique_ptr<Prism::RenderFramebufferCache> framebufferCache;
    Prism::RenderFramebufferEntry* binding = nullptr;
    Prism::Workload workload;
    Prism::WorkloadBuffers buffers;
    DrawRecords records;
    Prism::FramebufferDrawRequest request;
    std::unique_ptr<rhi::RenderBuffer> replacedOutput;
};

// The decal draws sample the depth target while it is attached read-only; under the
// synchronization checks the pass's store of that attachment must come after them.
TEST_F(FramebufferRendererTest, ADecalDrawSwitchesDepthToReadOnlyOnceAndTheNextUpdateSwitchesBack) {
    add(ProjectionType::Rectangle, rectangle(kDepthCompareAndUpdate, 0));
    add(ProjectionType::Rectangle, rectangle(kDecal, 6));
    add(ProjectionType::Rectangle, rectangle(kDecal, 12));
    add(ProjectionType::Rectangle, rectangle(kDepthCompareAndUpdate, 18));
    const auto spy = drawFrame();
    EXPECT_EQ(spy->linesStartingWith({"barrier depth", "framebuffer", "set 3", "draw"}),
              (Lines{"barrier depth depth-write", "framebuffer fb-writable", "set 3 with-dummy", "draw 6 from 0",
                     "barrier depth depth-read", "framebuffer fb-read-only", "set 3 with-depth", "draw 6 from 6",
                     "draw 6 from 12", "barrier depth depth-write", "framebuffer fb-writable", "set 3 with-dummy",
                     "draw 6 from 18"}));
}

TEST_F(FramebufferRendererTest, DrawsThatOnlyUpdateDepthNeverSwitchIt) {
    add(ProjectionType::Rectangle, rectangle(kDepthCompareAndUpdate, 0));
    add(ProjectionType::Rectangle, rectangle(kDepthCompareAndUpdate, 6));
    const auto spy = drawFrame();
    EXPECT_EQ(spy->linesStartingWith({"barrier depth", "framebuffer", "set 3"}),
              (Lines{"barrier depth depth-write", "framebuffer fb-writable", "set 3 with-dummy"}));
}

struct NoiseCase {
    const char* name;
    bool negative;
    Lines passes;
};

class PostBlendNoiseTest : public FramebufferRendererTest, public testing::WithParamInterface<NoiseCase> {};

// Each noise-dithered draw is drawn again by the noise pipelines; the draw after it binds its own
// pipeline again.
TEST_P(PostBlendNoiseTest, DrawsEachNoiseDitheredDrawAgainPerNoisePass) {
    request.draws.postBlendDither = true;
    request.draws.postBlendDitherNegative = GetParam().negative;
    for (uint32_t first : {0u, 6u}) {
        DrawCall dc = rectangle(0, first);
        dc.otherModeHigh = 0x80;
        add(ProjectionType::Rectangle, dc);
    }
    const auto spy = drawFrame();
    Lines expected;
    for (const char* first : {"0", "6"}) {
        for (const std::string& pipeline : GetParam().passes) {
            expected.push_back("pipeline " + pipeline);
            expected.push_back(std::string("draw 6 from ") + first);
        }
    }
    EXPECT_EQ(spy->linesStartingWith({"pipeline", "draw"}), expected);
}

INSTANTIATE_TEST_SUITE_P(Passes, PostBlendNoiseTest,
                         testing::Values(NoiseCase{"AddThenSubtract", false, {"uber-0", "noise-add", "noise-subtract"}},
                                         NoiseCase{"NegativeOnly", true, {"uber-0", "noise-negative"}}),
                         [](const auto& info) { return info.param.name; });

// The misalignment margin moves a draw's scissor left of its edge, from the target's left edge
// past it: the GPU is given only the part inside the target (a negative scissor offset is invalid,
// which the validation layer reports).
TEST_F(FramebufferRendererTest, AScissorPastTheTargetsLeftEdgeIsClippedToIt) {
    request.draws.horizontalMisalignment = 2.0f;
    DrawCall dc = rectangle(kDepthCompareAndUpdate, 0);
    dc.scissorOriginLeft = 0;  // anchored to the screen's left edge, so the margin applies
    add(ProjectionType::Rectangle, dc);
    const auto spy = drawFrame();
    EXPECT_EQ(spy->linesStartingWith({"scissor"}), (Lines{"scissor rects 0,0,32,8"}));
}

TEST_F(FramebufferRendererTest, AFullClearHasNoRectangleAndANarrowerOneHasOne) {
    DrawCall full;
    full.otherModeHigh = kFillMode;
    full.rect = pixels(0, 0, kTargetWidth, kTargetHeight);
    full.fillColor = 0xF801;  // red, opaque
    add(ProjectionType::Rectangle, full);
    DrawCall narrower = full;
    narrower.rect = pixels(0, 0, kTargetWidth - 1, kTargetHeight);
    narrower.fillColor = 0x07C1;  // green, opaque
    add(ProjectionType::Rectangle, narrower);
    const auto spy = drawFrame();
    EXPECT_EQ(spy->linesStartingWith({"clear-color 0"}),
              (Lines{"clear-color 0 whole", "clear-color 0 rects 0,0,31,8"}));
    const std::vector<uint8_t> pixels = readTexture(*color->texture, kTargetWidth, kTargetHeight, color->format, 4);
    for (uint32_t y = 0; y < kTargetHeight; y++) {
        for (uint32_t x = 0; x < kTargetWidth; x++) {
            const uint8_t* p = &pixels[(y * kTargetWidth + x) * 4];
            const std::array<uint8_t, 4> expected =
                x == kTargetWidth - 1 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 255, 0, 255};
            ASSERT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), expected) << x << "," << y;
        }
    }
}

TEST_F(FramebufferRendererTest, ADepthOnlyPairClearsDepthWithoutRasterState) {
    binding = &framebufferCache->get({{}, depthKey, 0}, nullptr, depth);
    request.binding = binding;
    DrawCall fill;
    fill.otherModeHigh = kFillMode;
    fill.rect = pixels(0, 0, kTargetWidth, kTargetHeight);
    fill.fillColor = 0xFFFC;
    add(ProjectionType::Rectangle, fill);
    const auto spy = drawFrame();
    EXPECT_EQ(spy->linesStartingWith({"clear", "layout", "set "}), (Lines{"clear-depth 1.000000 whole"}));
}

// Vertex 1 lies behind the eye, so the group's 15 indices all become 1 and its triangles draw
// nothing; they are drawn from the rewritten indices, one after the other.
TEST_F(FramebufferRendererTest, AVertexTestRewritesItsGroupsIndicesAgainstTheDepthTarget) {
    const std::vector<Prism::Vector4> positions{{1, 1, 0.5f, 1}, {1, 1, 0.5f, -1}, {2, 2, 0.5f, 1}};
    replacedOutput = uploadBuffer(bytesOf(positions), rhi::RenderBufferFlag::VERTEX | rhi::RenderBufferFlag::STORAGE |
                                                          rhi::RenderBufferFlag::UNORDERED_ACCESS);
    workload.faceIndices = {90, 91, 92, 0, 1, 2, 2, 1, 0, 0, 2, 1, 1, 0, 2, 2, 0, 1};
    DrawCall start;
    start.vertexTestKind = 1;
    start.testVertexIndex = 1;
    start.triangleIndexStart = 0;
    add(ProjectionType::Perspective, start);
    DrawCall first;
    first.triangleCount = 2;
    first.triangleIndexStart = 3;
    add(ProjectionType::Perspective, first);
    DrawCall second;
    second.triangleCount = 3;
    second.triangleIndexStart = 9;
    add(ProjectionType::Perspective, second);
    DrawCall end;
    end.vertexTestKind = 2;
    add(ProjectionType::Perspective, end);

    const auto spy = drawFrame();
    EXPECT_EQ(spy->linesStartingWith({"barrier depth", "barrier test-indices", "framebuffer", "pipeline vertex-test",
                                      "compute-set 1", "dispatch", "set 3", "index-buffer", "draw-indexed"}),
              (Lines{"barrier depth depth-write", "framebuffer fb-writable", "set 3 with-dummy",
                     "barrier depth depth-read", "framebuffer fb-read-only", "set 3 with-depth",
                     "barrier test-indices write compute", "pipeline vertex-test", "compute-set 1 with-depth",
                     "dispatch 1 1 1", "barrier test-indices read graphics", "set 3 with-depth",
                     "index-buffer test-indices", "draw-indexed 6 from 0", "draw-indexed 9 from 6"}));
    ASSERT_EQ(spy->computePushConstants.size(), 1u);
    Prism::RSPVertexTestZCB pushed;
    ASSERT_EQ(spy->computePushConstants[0].size(), sizeof(pushed));
    std::memcpy(&pushed, spy->computePushConstants[0].data(), sizeof(pushed));
    EXPECT_EQ(pushed, (Prism::RSPVertexTestZCB{{1.0f, 1.0f}, 1, 3, 0, 15}));
    const std::vector<uint8_t> written =
        readBuffer(*buffers.outputBuffers[Prism::OutputSlot::Indices].buffer, 15 * sizeof(uint32_t));
    std::vector<uint32_t> indices(15);
    std::memcpy(indices.data(), written.data(), written.size());
    EXPECT_EQ(indices, std::vector<uint32_t>(15, 1));
}

// Framebuffer records are kept from frame to frame and only grow; each pair taken gets its
// parameters written, even one with nothing to draw.
TEST_F(FramebufferRendererTest, FramebufferRecordsAreReusedAcrossFrames) {
    add(ProjectionType::Rectangle, rectangle(0, 0));
    request.draws.resolutionScale = {2.0f, 2.0f};
    request.draws.horizontalMisalignment = 0.25f;
    renderer->resetFramebuffers(worker.get(), false, 1.0f, multisampling);
    renderer->buildFramebufferDraws(request);
    renderer->buildFramebufferDraws(request);
    ASSERT_EQ(renderer->framebuffers().size(), 2u);
    const rhi::RenderBuffer* firstBuffer = renderer->framebuffers()[0].paramsBuffer.get();
    EXPECT_EQ(renderer->draws().size(), 2u);

    request.draws.drawCallLimit = 0;
    renderer->resetFramebuffers(worker.get(), false, 1.0f, multisampling);
    renderer->buildFramebufferDraws(request);
    EXPECT_EQ(renderer->framebuffersUsed(), 1u);
    ASSERT_EQ(renderer->framebuffers().size(), 2u);
    const Prism::RendererFramebuffer& record = renderer->framebuffers()[0];
    EXPECT_EQ(record.paramsBuffer.get(), firstBuffer);
    EXPECT_TRUE(record.drawLists.empty());
    EXPECT_TRUE(renderer->draws().empty());
    Prism::FramebufferParams params;
    std::memcpy(&params, record.paramsBuffer->map(), sizeof(params));
    record.paramsBuffer->unmap();
    EXPECT_EQ(params.resolution, (std::array<float, 2>{16.0f, 4.0f}));
    EXPECT_EQ(params.resolutionScale, (std::array<float, 2>{2.0f, 2.0f}));
    EXPECT_EQ(params.horizontalMisalignment, 0.25f);
}

class RendererTextureTest : public FramebufferRendererTest {
protected:
    void SetUp() override {
        FramebufferRendererTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        copyWorker =
            std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", rhi::RenderCommandListType::COPY);
        textures = std::make_unique<Prism::TextureCache>(worker.get(), copyWorker.get(), library.get());
        add(ProjectionType::Rectangle, rectangle(0, 0));
    }
    void TearDown() override {
        renderer.reset();
        textures.reset();
        copyWorker.reset();
        FramebufferRendererTest::TearDown();
    }

    // Decoded textures of 8 x (4 + i) texels with hashes from `first` on.
    void addTextures(uint64_t first, uint32_t count) {
        const std::vector<uint8_t> tmem(256, 0x5A);
        for (uint32_t i = 0; i < count; i++) {
            textures->queueGPUUpload(first + i, 1, tmem.data(), tmem.size(), 8, 4 + i, 0, {}, true);
        }
        textures->waitForUploads();
    }

    std::unique_ptr<Prism::CommandWorker> copyWorker;
    std::unique_ptr<Prism::TextureCache> textures;
};

TEST_F(RendererTextureTest, ResolvedTilesPointAtTheirCacheSlots) {
    addTextures(0x100, 3);
    renderer->copyTextureCacheState(*textures);
    std::vector<Prism::TextureTile> tiles(4);
    tiles[0].hash = 0x102;
    tiles[1].hash = 0x999;  // not in the cache
    tiles[2].hash = 0x100;  // inactive
    tiles[3].hash = 0x77;   // a framebuffer copy that does not exist
    tiles[3].usesTileCopy = 1;
    for (size_t i : {0u, 1u, 3u}) {
        tiles[i].valid = 1;
    }
    Prism::GPUTile sentinel;
    sentinel.ulScale = {3.0f, 5.0f};
    sentinel.textureIndex = 99;
    sentinel.flags = 0x40;
    std::vector<Prism::GPUTile> gpuTiles(4, sentinel);
    Prism::FramebufferManager framebufferManager;
    renderer->resolveGPUTiles(tiles, gpuTiles, framebufferManager, *textures, 2);

    const auto [found, slot] = textures->useTexture(0x102, 2);
    ASSERT_TRUE(found);
    EXPECT_EQ(gpuTiles[0].textureIndex, slot);
    EXPECT_EQ(gpuTiles[0].textureDimensions, (std::array<float, 3>{8.0f, 6.0f, 1.0f}));
    EXPECT_EQ(gpuTiles[0].ulScale, (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_EQ(gpuTiles[0].texelMask, (std::array<uint32_t, 2>{0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(gpuTiles[0].flags, 0u);
    EXPECT_EQ(gpuTiles[1].textureIndex, 0u);
    EXPECT_EQ(gpuTiles[1].tcScale, (std::array<float, 2>{1.0f, 1.0f}));
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(gpuTiles[i].textureIndex, 99u) << i;
        EXPECT_EQ(gpuTiles[i].ulScale, sentinel.ulScale) << i;
        EXPECT_EQ(gpuTiles[i].flags, 0x40u) << i;
    }
}

// A texture beyond the 16 places of a fixed array keeps its own slot, on every device: each draw
// binds its textures in a set of its own (see DrawTexturePairsTest).
TEST_F(RendererTextureTest, ATileBeyondAFixedArraysSixteenSlotsKeepsItsSlot) {
    addTextures(0x100, 18);
    renderer->copyTextureCacheState(*textures);
    std::vector<Prism::TextureTile> tiles(2);
    tiles[0].hash = 0x10F;  // slot 15, the last of a fixed array
    tiles[1].hash = 0x110;  // slot 16
    tiles[0].valid = tiles[1].valid = 1;
    std::vector<Prism::GPUTile> gpuTiles(2);
    Prism::FramebufferManager framebufferManager;
    renderer->resolveGPUTiles(tiles, gpuTiles, framebufferManager, *textures, 2);
    ASSERT_EQ(textures->useTexture(0x10F, 2).second, 15u);
    ASSERT_EQ(textures->useTexture(0x110, 2).second, 16u);
    EXPECT_EQ(gpuTiles[0].textureIndex, 15u);
    EXPECT_EQ(gpuTiles[1].textureIndex, 16u);
}

constexpr uint32_t kUnsampled = 0xFFFFFFFF;
constexpr uint32_t kNone = Prism::DrawTexturePairs::kNoTexture;

struct PairCase {
    const char* name;
    std::vector<std::vector<uint32_t>> draws;          // the slot of each of a draw's tiles; kUnsampled for none
    std::vector<Prism::DrawTexturePairs::Pair> pairs;  // worked out by hand
    std::vector<uint32_t> drawPairs;
};

// A draw's first two tiles make its pair, its one tile both places; a pair seen before is reused
// however far back; a tile that samples nothing leaves its place empty; a draw without tiles
// keeps the pair before it.
TEST(DrawTexturePairsTest, EachDistinctPairOfTilesGetsOneSet) {
    const PairCase cases[] = {
        {"shared, single and unsampled",
         {{5, 9}, {9}, {kUnsampled}, {5, 5}, {}, {9, kUnsampled}},
         {{5, 9}, {9, 9}, {kNone, kNone}, {5, 5}, {9, kNone}},
         {0, 1, 2, 3, 3, 4}},
        {"a pair drawn again", {{5, 9}, {7}, {5, 9}, {9, 5}}, {{5, 9}, {7, 7}, {9, 5}}, {0, 1, 0, 2}},
        {"only the first two of three tiles", {{1, 2, 3}, {1, 2, 4}}, {{1, 2}}, {0, 0}},
        {"no tiles before the first pair", {{}, {3}}, {{3, 3}}, {0, 0}},
        {"nothing sampled at all", {{}, {}}, {{kNone, kNone}}, {0, 0}},
    };
    Prism::DrawTexturePairs pairs;  // one instance for all, as the renderer keeps it from frame to frame
    for (const PairCase& c : cases) {
        std::vector<Prism::RenderIndices> indices;
        std::vector<Prism::GPUTile> gpuTiles;
        std::vector<bool> sampled;
        for (const std::vector<uint32_t>& slots : c.draws) {
            indices.push_back({0, 0, uint32_t(gpuTiles.size()), uint32_t(slots.size()), 0});
            for (uint32_t slot : slots) {
                Prism::GPUTile tile;
                tile.textureIndex = slot == kUnsampled ? 77 : slot;
                gpuTiles.push_back(tile);
                sampled.push_back(slot != kUnsampled);
            }
        }
        pairs.build(indices, sampled, gpuTiles);
        EXPECT_EQ(pairs.pairs(), c.pairs) << c.name;
        for (size_t d = 0; d < c.draws.size(); d++) {
            EXPECT_EQ(pairs.pairOf(uint32_t(d)), c.drawPairs[d]) << c.name << ", draw " << d;
        }
    }
}

}  // namespace
}  // namespace prism_test
