// One 320x240 frame of 3,000 textured, shaded, depth-tested triangles (about eight layers deep),
// drawn with the raster ubershader and with the specialised shader of the same description, on
// the machine's Vulkan driver. Each iteration records, submits and waits for one frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/texture_desc.h"
#include "prism/render/descriptor_layouts.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace {

using namespace rhi;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;
constexpr uint32_t kTriangles = 3000;
constexpr uint32_t kTextureSize = 32;
// TEXEL0 x SHADE in colour and alpha, one cycle, bilinear, depth compared and updated.
constexpr Prism::ShaderDescription kDescription{0x00121824, 0x8833FFFF, 0x30, 0x2000, 1u << 3};

struct RenderIndicesRecord {
    uint32_t instanceIndex, faceIndicesStart, rdpTileIndex, rdpTileCount, highlightColor;
};

struct GPUTileRecord {
    float ulScale[2], tcScale[2];
    uint32_t texelShift[2], texelMask[2];
    float textureDimensions[3];
    uint32_t textureIndex, flags, padding[3];
};

class Frame {
public:
    Frame() {
        interface_ = createVulkanInterface(VulkanInterfaceOptions{});
        device_ = interface_->createDevice("");
        library_ = std::make_unique<Prism::ShaderLibrary>(false, false);
        library_->setup(interface_.get(), device_.get());
        worker_ = std::make_unique<Prism::CommandWorker>(device_.get(), "Bench", RenderCommandListType::DIRECT);
        cache_ = std::make_unique<Prism::RasterShaderCache>(1, 2);
        cache_->setup(device_.get(), RenderShaderFormat::SPIRV, *library_,
                      Prism::Multisampling::make(1, device_->getCapabilities().sampleLocations));
        cache_->ubershader()->waitForPipelines();
        cache_->submit(kDescription);
        while (cache_->shaderCount() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        createTargets();
        createSets();
        createGeometry();
    }

    RenderPipeline* ubershader() const { return cache_->ubershader()->getPipeline(true, true, false); }
    RenderPipeline* specialised() const {
        const Prism::RasterShader* shader = cache_->getGPUShader(kDescription);
        return shader != nullptr ? shader->pipeline.get() : nullptr;
    }

    void draw(const RenderPipeline* pipeline) {
        Prism::CommandWorkerScope scope(worker_.get());
        RenderCommandList* list = scope.list();
        const RenderTextureBarrier toTargets[] = {{color_.get(), RenderTextureLayout::COLOR_WRITE},
                                                  {depth_.get(), RenderTextureLayout::DEPTH_WRITE}};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, toTargets, 2);
        list->setFramebuffer(framebuffer_.get());
        list->clearColor(0, {0.1f, 0.2f, 0.3f, 1.0f});
        list->clearDepth(true, false, 1.0f, 0);
        list->setPipeline(pipeline);
        list->setGraphicsPipelineLayout(cache_->ubershader()->pipelineLayout.get());
        list->setGraphicsDescriptorSet(mainSet_->set(), 0);
        list->setGraphicsDescriptorSet(textureSet_->set(), 1);
        list->setGraphicsDescriptorSet(tmemSet_->set(), 2);
        list->setGraphicsDescriptorSet(framebufferSet_->set(), 3);
        const uint32_t push[8] = {0, 0, 0, 0, 0x3F800000u, 0x3F800000u, 0, 0};
        list->setGraphicsPushConstants(0, push, 0, sizeof(push));
        const RenderViewport viewport{0.0f, 0.0f, float(kWidth), float(kHeight), 0.0f, 1.0f};
        list->setViewports(&viewport, 1);
        const RenderRect scissor{0, 0, int32_t(kWidth), int32_t(kHeight)};
        list->setScissors(&scissor, 1);
        list->setVertexBuffers(0, vertexViews_, Prism::kRasterInputCount, Prism::kRasterInputSlots);
        list->drawInstanced(kTriangles * 3, 1, 0, 0);
    }

private:
    std::unique_ptr<RenderBuffer> upload(const void* data, uint64_t size, RenderBufferFlags flags) {
        RenderBufferDesc desc;
        desc.size = (size + 255) / 256 * 256;
        desc.heapType = RenderHeapType::UPLOAD;
        desc.flags = flags;
        auto buffer = device_->createBuffer(desc);
        std::memcpy(buffer->map(), data, size);
        buffer->unmap();
        return buffer;
    }

    void createTargets() {
        color_ = device_->createTexture(
            Prism::textureDesc2D(kWidth, kHeight, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET));
        depth_ = device_->createTexture(
            Prism::textureDesc2D(kWidth, kHeight, RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET));
        const RenderTexture* attachments[] = {color_.get()};
        RenderFramebufferDesc desc;
        desc.colorAttachments = attachments;
        desc.colorAttachmentsCount = 1;
        desc.depthAttachment = depth_.get();
        framebuffer_ = device_->createFramebuffer(desc);

        texture_ =
            device_->createTexture(Prism::textureDesc2D(kTextureSize, kTextureSize, RenderFormat::R8G8B8A8_UNORM, 0));
        std::vector<uint8_t> texels(kTextureSize * kTextureSize * 4);
        for (uint32_t i = 0; i < texels.size(); i++) {
            texels[i] = uint8_t(i * 37 + (i >> 7) * 11);
        }
        staging_ = upload(texels.data(), texels.size(), 0);
        Prism::CommandWorkerScope scope(worker_.get());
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

    void createSets() {
        const bool bounded = !device_->getCapabilities().descriptorIndexing;
        mainSet_ = std::make_unique<Prism::RasterMainSet>(library_->linearSamplers, library_->nearestSamplers,
                                                          device_->getCapabilities().raytracing, device_.get());
        auto textures = [&]() -> std::unique_ptr<Prism::DescriptorSetBuilder> {
            if (bounded) {
                return std::make_unique<Prism::BoundedTextureArraySet>(device_.get());
            }
            return std::make_unique<Prism::TextureArraySet>(device_.get(), Prism::kBoundedTextureSlots);
        };
        textureSet_ = textures();
        tmemSet_ = textures();
        framebufferSet_ = std::make_unique<Prism::FramebufferSet>(device_.get());
        for (uint32_t i = 0; i < Prism::kBoundedTextureSlots; i++) {
            textureSet_->set()->setTexture(i, texture_.get(), RenderTextureLayout::SHADER_READ);
            tmemSet_->set()->setTexture(i, texture_.get(), RenderTextureLayout::SHADER_READ);
        }
        framebufferSet_->set()->setTexture(framebufferSet_->indexOf(1), texture_.get(),
                                           RenderTextureLayout::SHADER_READ);
        framebufferSet_->set()->setTexture(framebufferSet_->indexOf(2), texture_.get(),
                                           RenderTextureLayout::SHADER_READ);
        // A native picture of the target's size at scale 1: triangles arrive in its pixels.
        float framebufferParams[64] = {float(kWidth), float(kHeight), 1.0f, 1.0f};
        buffers_.push_back(upload(framebufferParams, sizeof(framebufferParams), RenderBufferFlag::CONSTANT));
        framebufferSet_->set()->setBuffer(framebufferSet_->indexOf(0), buffers_.back().get(), 256);

        const uint32_t frame[64] = {7, 0, 0x3F800000u};
        buffers_.push_back(upload(frame, sizeof(frame), RenderBufferFlag::CONSTANT));
        mainSet_->set()->setBuffer(mainSet_->indexOf(1), buffers_.back().get(), 256);
        Prism::RDPParams params;
        params.primColor = {0.2f, 0.9f, 0.55f, 0.75f};
        Prism::RDPTile tile{};
        tile.shifts = tile.shiftt = 1.0f;
        tile.lrs = tile.lrt = float(kTextureSize * 4 - 4);
        GPUTileRecord gpuTile{{1, 1}, {1, 1}, {0, 0}, {~0u, ~0u}, {kTextureSize, kTextureSize, 1}, 0, 0, {}};
        const RenderIndicesRecord indices{0, 0, 0, 1, 0};
        storage(&params, sizeof(params), 2);
        storage(&tile, sizeof(tile), 3);
        storage(&gpuTile, sizeof(gpuTile), 4);
        storage(&indices, sizeof(indices), 5);
        storage(&kDescription, sizeof(kDescription), 6);
    }

    void storage(const void* record, uint32_t size, uint32_t binding) {
        buffers_.push_back(upload(record, size, RenderBufferFlag::STORAGE));
        const RenderBufferStructuredView view{size, 0};
        mainSet_->set()->setBuffer(mainSet_->indexOf(binding), buffers_.back().get(), size, &view);
    }

    // Triangles of about 24 by 18 pixels at positions and depths of a fixed pseudo-random walk.
    void createGeometry() {
        std::vector<float> positions, uvs, colors;
        uint32_t seed = 0x2545F491u;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (uint32_t t = 0; t < kTriangles; t++) {
            const float x = next() * 1.8f - 0.9f, y = next() * 1.8f - 0.9f, z = next();
            const float corners[3][2] = {{x, y}, {x + 0.15f, y}, {x, y + 0.15f}};
            for (const auto& corner : corners) {
                // Screen pixels, y downwards, as the vertex pass leaves triangles.
                positions.insert(positions.end(), {(corner[0] + 1.0f) * 0.5f * float(kWidth),
                                                   (1.0f - corner[1]) * 0.5f * float(kHeight), z, 1.0f});
                uvs.insert(uvs.end(), {(corner[0] + 1.0f) * 64.0f, (corner[1] + 1.0f) * 64.0f});
                colors.insert(colors.end(), {next(), next(), next(), 1.0f});
            }
        }
        const std::vector<float>* streams[] = {&positions, &uvs, &colors};
        for (uint32_t i = 0; i < Prism::kRasterInputCount; i++) {
            const uint64_t bytes = streams[i]->size() * sizeof(float);
            buffers_.push_back(upload(streams[i]->data(), bytes, RenderBufferFlag::VERTEX));
            vertexViews_[i] = {{buffers_.back().get(), 0}, static_cast<uint32_t>(bytes)};
        }
    }

    std::unique_ptr<RenderInterface> interface_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<Prism::ShaderLibrary> library_;
    std::unique_ptr<Prism::CommandWorker> worker_;
    std::unique_ptr<Prism::RasterShaderCache> cache_;
    std::unique_ptr<RenderTexture> color_, depth_, texture_;
    std::unique_ptr<RenderFramebuffer> framebuffer_;
    std::unique_ptr<RenderBuffer> staging_;
    std::unique_ptr<Prism::RasterMainSet> mainSet_;
    std::unique_ptr<Prism::DescriptorSetBuilder> textureSet_, tmemSet_;
    std::unique_ptr<Prism::FramebufferSet> framebufferSet_;
    std::vector<std::unique_ptr<RenderBuffer>> buffers_;
    RenderVertexBufferView vertexViews_[Prism::kRasterInputCount] = {};
};

Frame& frame() {
    static Frame instance;
    return instance;
}

void rasterFrameUbershader(benchmark::State& state) {
    Frame& f = frame();
    for (auto _ : state) {
        f.draw(f.ubershader());
    }
}
BENCHMARK(rasterFrameUbershader)->Unit(benchmark::kMillisecond)->UseRealTime();

void rasterFrameSpecialised(benchmark::State& state) {
    Frame& f = frame();
    if (f.specialised() == nullptr) {
        state.SkipWithError("the description's specialised shader was not built");
        return;
    }
    for (auto _ : state) {
        f.draw(f.specialised());
    }
}
BENCHMARK(rasterFrameSpecialised)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
