// One 320x240 game frame of 3,000 textured, shaded, depth-tested triangles (about seven layers
// deep) through the whole renderer, on the machine's Vulkan driver: the display list interpreted
// on the calling thread (the Gfx Thread's part), the workload handed to the workload queue and
// rendered by its thread through the framebuffer renderer, at the native resolution and at four
// times it. Each iteration is one frame, from the display list to the GPU having finished it.
// Beside it the floor: the same triangles, at the same places with the same texture and shades,
// drawn by a minimal pipeline through the render interface alone, recorded, submitted and waited
// for in the same way. The two run interleaved in one benchmark, frame for frame, so that both see
// the same load on a shared machine (timed apart, each with its own device, their ratio swung by a
// factor of ten): their minima, medians and the ratios of the two.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench_gpu.h"
#include "floor_frag.h"
#include "floor_vert.h"
#include "median.h"
#include "prism/application/queue_shared_state.h"
#include "prism/queues/buffer_uploader.h"
#include "prism/queues/workload_queue.h"
#include "prism/shaders/raster_pipeline_settings.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/textures/texture_cache.h"
#include "prism_fixture.h"
#include "run_once.h"

namespace {

using namespace rhi;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;
constexpr uint32_t kBatches = 100;
constexpr uint32_t kColumns = 16;  // each batch: a grid of 16 x 2 vertices, 15 cells, 30 triangles of G_TRI2
constexpr uint32_t kBatchVertices = 32;
constexpr uint32_t kCells = kColumns - 1;
constexpr uint32_t kTriangles = kBatches * kCells * 2;
constexpr uint32_t kTextureSize = 32;

constexpr uint32_t kViewport = 0x2000;
constexpr uint32_t kList = 0x10000;
constexpr uint32_t kProjection = 0x30000;
constexpr uint32_t kModelViews = 0x30100;
constexpr uint32_t kVertices = 0x40000;
constexpr uint32_t kTexture = 0x60000;
constexpr uint32_t kColorImage = 0x100000;
constexpr uint32_t kDepthImage = 0x140000;

// Where a batch lies: its grid's centre on the screen in pixels and its depth in model units.
struct Batch {
    float centreX, centreY, depth;
};

std::vector<Batch> batches() {
    uint32_t seed = 0x2545F491u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    std::vector<Batch> result;
    for (uint32_t b = 0; b < kBatches; ++b) {
        const float x = 110.0f + 100.0f * next();
        const float y = 40.0f + 160.0f * next();
        result.push_back({x, y, 2.0f + next()});
    }
    return result;
}

// A grid vertex of a batch: 12 model units apart across, 30 down; texture coordinates 2 texels
// apart; a shade of its own.
struct GridVertex {
    int16_t x, y, s, t;
    std::array<uint8_t, 4> shade;
};

GridVertex gridVertex(uint32_t batch, uint32_t i) {
    const uint32_t column = i % kColumns;
    const uint32_t row = i / kColumns;
    return {int16_t(int32_t(column) * 12 - 90),
            int16_t(int32_t(row) * 30 - 15),
            int16_t(column * 128),
            int16_t(row * 128),
            {uint8_t(80 + 10 * column + batch), uint8_t(90 + 120 * row), uint8_t(255 - 4 * batch), 255}};
}

// The two triangles of a grid cell, as vertex numbers of the batch.
std::array<std::array<uint32_t, 3>, 2> cellTriangles(uint32_t cell) {
    return {{{cell, cell + 1, cell + kColumns}, {cell + 1, cell + kColumns + 1, cell + kColumns}}};
}

// The perspective of the frame: x and y a 64th, w the depth, z from 1 to 10 onto the clip range.
Prism::Matrix4 projection() {
    Prism::Matrix4 m{};
    m[0][0] = m[1][1] = 1.0f / 64.0f;
    m[2][2] = -11.0f / 9.0f;
    m[2][3] = -1.0f;
    m[3][2] = -20.0f / 9.0f;
    return m;
}

// Model units per pixel at a depth: the viewport's 160 pixels over x / (64 depth).
float unitsPerPixel(float depth) { return 64.0f * depth / 160.0f; }

Prism::Matrix4 modelView(const Batch& b) {
    Prism::Matrix4 m = Prism::identityMatrix();
    m[3] = {(b.centreX - 160.0f) * unitsPerPixel(b.depth), (120.0f - b.centreY) * unitsPerPixel(b.depth), -b.depth,
            1.0f};
    return m;
}

// 32 x 32 RGBA5551 texels of a fixed pattern.
std::vector<uint16_t> texels() {
    std::vector<uint16_t> result(kTextureSize * kTextureSize);
    for (uint32_t i = 0; i < result.size(); ++i) {
        result[i] = uint16_t((i * 2654435761u) >> 16) | 1u;
    }
    return result;
}

// The frame's display list over synthetic guest RAM, the workload queue and what it renders with,
// as the renderer's set-up makes them, without a present queue.
class RendererFrame : protected prism_test::DisplayListHarness {
public:
    explicit RendererFrame(double resolutionMultiplier) {
        gpu.library->setupMultisamplingPipelines(gpu.interface.get(), gpu.device.get(), multisampling());
        // The texture cache uploads on workers of its own while the workload thread records.
        textureWorker =
            std::make_unique<Prism::CommandWorker>(gpu.device.get(), "Texture Direct", RenderCommandListType::DIRECT);
        copyWorker =
            std::make_unique<Prism::CommandWorker>(gpu.device.get(), "Texture Copy", RenderCommandListType::COPY);
        shaderCache = std::make_unique<Prism::RasterShaderCache>(1, 2);
        shaderCache->setup(gpu.device.get(), RenderShaderFormat::SPIRV, *gpu.library, multisampling());
        shaderCache->ubershader()->waitForPipelines();
        textures = std::make_unique<Prism::TextureCache>(textureWorker.get(), copyWorker.get(), gpu.library.get());
        for (auto& uploader : uploaders) {
            uploader = std::make_unique<Prism::BufferUploader>(gpu.device.get());
        }
        shared.renderTargetManager.setMultisampling(multisampling());
        Prism::UserConfiguration user;
        user.resolution = Prism::UserConfiguration::Resolution::Manual;
        user.resolutionMultiplier = resolutionMultiplier;
        user.refreshRate = Prism::UserConfiguration::RefreshRate::Original;
        shared.setUserConfig(user, false);
        Prism::WorkloadQueue::Setup setup;
        setup.device = gpu.device.get();
        setup.worker = gpu.worker.get();
        setup.drawDataUploader = uploaders[0].get();
        setup.tileUploader = uploaders[1].get();
        setup.sharedState = &shared;
        setup.rasterShaderCache = shaderCache.get();
        setup.textureCache = textures.get();
        setup.shaderLibrary = gpu.library.get();
        setup.graphicsApi = 1;
        queue.setup(setup);
        state.setWorkloadConsumer([this](Prism::Workload& w) { handOver(w); });
        writeScene();
        startTask();
    }

    ~RendererFrame() {
        queue.stop();
        shared.interpolatedTargets.clear();
        shared.renderTargetManager = Prism::RenderTargetManager{};
        shared.framebufferManager = Prism::FramebufferManager{};
    }

    // One frame, until the GPU has finished it.
    void draw() {
        manager.processDisplayList(kList);
        queue.waitForWorkloadId(fenceId);
        // Nothing of the frame may still run on the workload thread when the next timing starts.
        queue.waitForCurrentWorkload();
    }

    // Until the frame draws with what it will draw with from then on: its texture uploaded and its
    // specialised shaders built, here rather than by the idle-priority workers, which a busy
    // machine can hold off for seconds, and drawn with once.
    void warmUp() {
        draw();
        textures->waitForUploads();
        for (const Prism::ShaderDescription& description : shaderDescriptions) {
            shaderCache->waitForShader(description);
        }
        draw();
    }

    uint32_t specialisedShaders() const { return shaderCache->shaderCount(); }

private:
    Prism::Multisampling multisampling() const {
        return Prism::Multisampling::make(1, gpu.device->getCapabilities().sampleLocations);
    }

    // What the full sync hands on besides the workload itself: each new texture to the texture
    // cache, each new shader description to the raster shader cache.
    void handOver(Prism::Workload& w) {
        for (const Prism::TextureTile& tile : w.textureTiles) {
            if (tile.valid != 0 && tile.hash != 0 && uploadedTextures.insert(tile.hash).second) {
                const Prism::Tmem& tmem = state.rdp().tmem();
                textures->queueGPUUpload(tile.hash, w.workloadId, tmem.data(), tmem.size(), tile.sampledWidth,
                                         tile.sampledHeight, tile.tlutMode, tile.tile, true);
            }
        }
        for (const Prism::ShaderDescription& description : w.shaderDescriptions) {
            shaderCache->submit(description);
            if (submittedHashes.insert(Prism::shaderDescriptionHash(description)).second) {
                shaderDescriptions.push_back(description);
            }
        }
        fenceId = w.workloadId;
        std::swap(queue.workload(queue.writeCursor()), w);
        queue.advanceToNextWorkload();
    }

    void writeScene() {
        writeHalfwords(kViewport, {640, 480, 511, 0, 640, 480, 511, 0});
        writeFixedMatrix(kProjection, projection());
        const std::vector<Batch> placed = batches();
        for (uint32_t b = 0; b < kBatches; ++b) {
            writeFixedMatrix(kModelViews + 64 * b, modelView(placed[b]));
            for (uint32_t i = 0; i < kBatchVertices; ++i) {
                const GridVertex v = gridVertex(b, i);
                const uint32_t rgba =
                    uint32_t(v.shade[0]) << 24 | uint32_t(v.shade[1]) << 16 | uint32_t(v.shade[2]) << 8 | v.shade[3];
                writeVertex(kVertices + 16 * (b * kBatchVertices + i), v.x, v.y, 0, v.s, v.t, rgba);
            }
        }
        const std::vector<uint16_t> pattern = texels();
        for (uint32_t i = 0; i < pattern.size(); ++i) {
            ram.mem().set_u16(prism_test::guest(kTexture + 2 * i), pattern[i]);
        }
        using prism_test::gSetCImg;
        prism_test::Commands list = {
            gSetCImg(0, 2, kWidth, kDepthImage),
            {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
            {0xEF3000F0, 0x00000000},  // fill: the depth image to the farthest depth
            {0xF7000000, 0xFFFCFFFC},
            {0xF64FC3BC, 0x00000000},
            gSetCImg(0, 2, kWidth, kColorImage),
            {0xFE000000, kDepthImage},
            {0xF7000000, 0x00010001},  // the colour image to opaque black
            {0xF64FC3BC, 0x00000000},
            {0xEF0020F0, 0x00000030},  // one cycle, bilinear, depth compared and updated
            {0xFC121824, 0xFF33FFFF},  // TEXEL0 x SHADE in colour and alpha
            {0xFD100000, kTexture},    // the 32 x 32 texture in one block load
            {0xF5100000, 0x07000000},
            {0xE6000000, 0x00000000},
            {0xF3000000, 0x073FF100},
            {0xE7000000, 0x00000000},
            {0xF5101000, 0x00014050},  // tile 0: lines of 8 words, wrapping every 32 texels
            {0xF2000000, 0x0007C07C},
            {0xD7000002, 0x80008000},  // texturing on, coordinates halved
            {0xDC080008, kViewport},
            prism_test::gMtx(0x07, kProjection),
            prism_test::gGeometryMode(0, 0x00200005),  // depth, shade, smooth
        };
        for (uint32_t b = 0; b < kBatches; ++b) {
            list.push_back(prism_test::gMtx(0x03, kModelViews + 64 * b));
            list.push_back(prism_test::gVtx(kBatchVertices, 0, kVertices + 16 * b * kBatchVertices));
            for (uint32_t cell = 0; cell < kCells; ++cell) {
                const auto [first, second] = cellTriangles(cell);
                list.push_back(prism_test::gTri2(first[0], first[1], first[2], second[0], second[1], second[2]));
            }
        }
        list.push_back({0xE9000000, 0x00000000});  // full sync
        list.push_back(prism_test::gEndDL());
        writeList(kList, list);
    }

    prism_bench::Gpu gpu;
    std::unique_ptr<Prism::CommandWorker> textureWorker;
    std::unique_ptr<Prism::CommandWorker> copyWorker;
    std::unique_ptr<Prism::RasterShaderCache> shaderCache;
    std::unique_ptr<Prism::TextureCache> textures;
    std::array<std::unique_ptr<Prism::BufferUploader>, 2> uploaders;
    Prism::QueueSharedState shared;
    // Last, so that its thread stops before anything it uses goes.
    Prism::WorkloadQueue queue;
    std::unordered_set<uint64_t> uploadedTextures;
    std::unordered_set<uint64_t> submittedHashes;
    std::vector<Prism::ShaderDescription> shaderDescriptions;
    uint64_t fenceId = 0;
};

// The triangles' corners in normalised device coordinates, from the same batches, grid,
// projection and viewport, with the same texel coordinates and shades.
struct FloorVertex {
    float position[3];
    float texcoord[2];
    float shade[4];
};

std::vector<FloorVertex> floorVertices() {
    const Prism::Matrix4 p = projection();
    std::vector<FloorVertex> vertices;
    const std::vector<Batch> placed = batches();
    for (uint32_t b = 0; b < kBatches; ++b) {
        const Prism::Matrix4 m = modelView(placed[b]);
        for (uint32_t cell = 0; cell < kCells; ++cell) {
            for (const auto& triangle : cellTriangles(cell)) {
                for (const uint32_t corner : triangle) {
                    const GridVertex v = gridVertex(b, corner);
                    const float x = float(v.x) + m[3][0];
                    const float y = float(v.y) + m[3][1];
                    const float z = m[3][2];
                    const float w = z * p[2][3];
                    const float pixelX = 160.0f + 160.0f * (x * p[0][0]) / w;
                    const float pixelY = 120.0f - 120.0f * (y * p[1][1]) / w;
                    const float depth = (z * p[2][2] + p[3][2]) / w;
                    vertices.push_back({{pixelX / 160.0f - 1.0f, pixelY / 120.0f - 1.0f, depth * 0.5f + 0.5f},
                                        {float(v.s) / 64.0f, float(v.t) / 64.0f},
                                        {v.shade[0] / 255.0f, v.shade[1] / 255.0f, v.shade[2] / 255.0f, 1.0f}});
                }
            }
        }
    }
    return vertices;
}

class FloorFrame {
public:
    explicit FloorFrame(uint32_t scale) : width_(kWidth * scale), height_(kHeight * scale) {
        color_ = gpu_.device->createTexture(
            Prism::textureDesc2D(width_, height_, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET));
        depth_ = gpu_.device->createTexture(
            Prism::textureDesc2D(width_, height_, RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET));
        const RenderTexture* colors[] = {color_.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        framebufferDesc.depthAttachment = depth_.get();
        framebuffer_ = gpu_.device->createFramebuffer(framebufferDesc);
        uploadTexture();
        createPipeline();
        const std::vector<FloorVertex> vertices = floorVertices();
        vertexCount_ = uint32_t(vertices.size());
        const uint64_t bytes = vertices.size() * sizeof(FloorVertex);
        vertices_ = gpu_.buffer(bytes, RenderHeapType::UPLOAD, RenderBufferFlag::VERTEX);
        std::memcpy(vertices_->map(), vertices.data(), bytes);
        vertices_->unmap();
    }

    void draw() {
        Prism::CommandWorkerScope scope(gpu_.worker.get());
        RenderCommandList* list = scope.list();
        const RenderTextureBarrier toTargets[] = {{color_.get(), RenderTextureLayout::COLOR_WRITE},
                                                  {depth_.get(), RenderTextureLayout::DEPTH_WRITE}};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, toTargets, 2);
        list->setFramebuffer(framebuffer_.get());
        const RenderViewport viewport{0.0f, 0.0f, float(width_), float(height_), 0.0f, 1.0f};
        const RenderRect scissor{0, 0, int32_t(width_), int32_t(height_)};
        list->setViewports(&viewport, 1);
        list->setScissors(&scissor, 1);
        list->clearColor(0, {0.0f, 0.0f, 0.0f, 1.0f});
        list->clearDepth(true, false, 1.0f, 0);
        list->setPipeline(pipeline_.get());
        list->setGraphicsPipelineLayout(layout_.get());
        list->setGraphicsDescriptorSet(set_.get(), 0);
        const RenderVertexBufferView view{{vertices_.get(), 0}, uint32_t(vertexCount_ * sizeof(FloorVertex))};
        list->setVertexBuffers(0, &view, 1, &kSlot);
        list->drawInstanced(vertexCount_, 1, 0, 0);
    }

private:
    static constexpr RenderInputSlot kSlot{0, sizeof(FloorVertex), RenderInputSlotClassification::PER_VERTEX_DATA};

    void uploadTexture() {
        std::vector<uint8_t> rgba;
        for (const uint16_t texel : texels()) {
            const auto widen = [](uint32_t five) { return uint8_t(five << 3 | five >> 2); };
            rgba.insert(rgba.end(), {widen(texel >> 11 & 31), widen(texel >> 6 & 31), widen(texel >> 1 & 31),
                                     uint8_t((texel & 1) != 0 ? 255 : 0)});
        }
        texture_ = gpu_.device->createTexture(
            Prism::textureDesc2D(kTextureSize, kTextureSize, RenderFormat::R8G8B8A8_UNORM, 0));
        staging_ = gpu_.buffer(rgba.size(), RenderHeapType::UPLOAD, 0);
        std::memcpy(staging_->map(), rgba.data(), rgba.size());
        staging_->unmap();
        Prism::CommandWorkerScope scope(gpu_.worker.get());
        RenderCommandList* list = scope.list();
        const RenderTextureBarrier toCopy{texture_.get(), RenderTextureLayout::COPY_DEST};
        list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toCopy, 1);
        list->copyTextureRegion(
            RenderTextureCopyLocation::Subresource(texture_.get()),
            RenderTextureCopyLocation::PlacedFootprint(staging_.get(), RenderFormat::R8G8B8A8_UNORM, kTextureSize,
                                                       kTextureSize, 1, kTextureSize));
        const RenderTextureBarrier toRead{texture_.get(), RenderTextureLayout::SHADER_READ};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toRead, 1);
    }

    void createPipeline() {
        RenderSamplerDesc samplerDesc;
        samplerDesc.minFilter = samplerDesc.magFilter = RenderFilter::LINEAR;
        samplerDesc.mipmapMode = RenderMipmapMode::NEAREST;
        samplerDesc.addressU = samplerDesc.addressV = samplerDesc.addressW = RenderTextureAddressMode::WRAP;
        samplerDesc.borderColor = RenderBorderColor::OPAQUE_ZERO;
        samplerDesc.shaderVisibility = RenderShaderVisibility::PIXEL;
        sampler_ = gpu_.device->createSampler(samplerDesc);
        const RenderSampler* samplers[] = {sampler_.get()};
        const RenderDescriptorRange ranges[] = {{RenderDescriptorRangeType::TEXTURE, 1, 0, 0, nullptr},
                                                {RenderDescriptorRangeType::SAMPLER, 1, 1, 0, samplers}};
        RenderDescriptorSetDesc setDesc;
        setDesc.descriptorRanges = ranges;
        setDesc.descriptorRangesCount = 2;
        set_ = gpu_.device->createDescriptorSet(setDesc);
        set_->setTexture(0, texture_.get(), RenderTextureLayout::SHADER_READ);
        RenderPipelineLayoutDesc layoutDesc;
        layoutDesc.descriptorSetDescs = &setDesc;
        layoutDesc.descriptorSetDescsCount = 1;
        layoutDesc.allowInputLayout = true;
        layout_ = gpu_.device->createPipelineLayout(layoutDesc);
        vertexShader_ =
            gpu_.device->createShader(floor_vert_spv, sizeof(floor_vert_spv), "main", RenderShaderFormat::SPIRV);
        pixelShader_ =
            gpu_.device->createShader(floor_frag_spv, sizeof(floor_frag_spv), "main", RenderShaderFormat::SPIRV);
        const RenderInputElement elements[] = {
            {"POSITION", 0, 0, RenderFormat::R32G32B32_FLOAT, 0, offsetof(FloorVertex, position)},
            {"TEXCOORD", 0, 1, RenderFormat::R32G32_FLOAT, 0, offsetof(FloorVertex, texcoord)},
            {"COLOR", 0, 2, RenderFormat::R32G32B32A32_FLOAT, 0, offsetof(FloorVertex, shade)},
        };
        RenderGraphicsPipelineDesc desc;
        desc.pipelineLayout = layout_.get();
        desc.vertexShader = vertexShader_.get();
        desc.pixelShader = pixelShader_.get();
        desc.depthFunction = RenderComparisonFunction::LESS;
        desc.depthClipEnabled = true;
        desc.depthEnabled = true;
        desc.depthWriteEnabled = true;
        desc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
        desc.cullMode = RenderCullMode::NONE;
        desc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
        desc.renderTargetBlend[0].renderTargetWriteMask = 0xF;
        desc.renderTargetCount = 1;
        desc.depthTargetFormat = RenderFormat::D32_FLOAT;
        desc.inputSlots = &kSlot;
        desc.inputSlotsCount = 1;
        desc.inputElements = elements;
        desc.inputElementsCount = 3;
        pipeline_ = gpu_.device->createGraphicsPipeline(desc);
    }

    prism_bench::Gpu gpu_;
    uint32_t width_;
    uint32_t height_;
    std::unique_ptr<RenderTexture> color_, depth_, texture_;
    std::unique_ptr<RenderFramebuffer> framebuffer_;
    std::unique_ptr<RenderBuffer> staging_, vertices_;
    std::unique_ptr<RenderSampler> sampler_;
    std::unique_ptr<RenderDescriptorSet> set_;
    std::unique_ptr<RenderPipelineLayout> layout_;
    std::unique_ptr<RenderShader> vertexShader_, pixelShader_;
    std::unique_ptr<RenderPipeline> pipeline_;
    uint32_t vertexCount_ = 0;
};

// Each iteration times one renderer frame (the iteration's time) and then one floor frame; the
// argument is the resolution multiplier. 200 frames give both medians a steady middle; CI's brief
// run draws three.
void rendererFrameAgainstFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RendererFrame frame(double(state.range(0)));
    FloorFrame floor(uint32_t(state.range(0)));
    frame.warmUp();
    floor.draw();
    std::vector<double> rendererTimes, floorTimes;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        frame.draw();
        const Clock::time_point between = Clock::now();
        floor.draw();
        const Clock::time_point end = Clock::now();
        rendererTimes.push_back(std::chrono::duration<double, std::milli>(between - start).count());
        floorTimes.push_back(std::chrono::duration<double, std::milli>(end - between).count());
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    if (rendererTimes.empty()) {
        return;
    }
    const double rendererMin = *std::min_element(rendererTimes.begin(), rendererTimes.end());
    const double floorMin = *std::min_element(floorTimes.begin(), floorTimes.end());
    const double rendererMedian = bench_support::median(rendererTimes);
    const double floorMedian = bench_support::median(floorTimes);
    state.counters["renderer_min_ms"] = rendererMin;
    state.counters["renderer_median_ms"] = rendererMedian;
    state.counters["floor_min_ms"] = floorMin;
    state.counters["floor_median_ms"] = floorMedian;
    state.counters["ratio_of_minima"] = floorMin > 0.0 ? rendererMin / floorMin : 0.0;
    state.counters["ratio_of_medians"] = floorMedian > 0.0 ? rendererMedian / floorMedian : 0.0;
    state.counters["triangles"] = double(kTriangles);
    state.counters["specialised_shaders"] = double(frame.specialisedShaders());
}
BENCHMARK(rendererFrameAgainstFloor)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(bench_support::full_or_once<benchmark::IterationCount>(200, 3))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
