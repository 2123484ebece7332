// Costs of the Vulkan back end on the machine's driver: recording and submitting many draws, and
// moving a large buffer from the CPU to the GPU.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "rhi/render_interface.h"
#include "rhi/vulkan/vulkan_interface.h"
#include "triangle_frag.h"
#include "triangle_vert.h"

namespace {

using namespace rhi;

struct Gpu {
    std::unique_ptr<RenderInterface> renderInterface = createVulkanInterface(VulkanInterfaceOptions{});
    std::unique_ptr<RenderDevice> device = renderInterface ? renderInterface->createDevice("") : nullptr;
    std::unique_ptr<RenderCommandQueue> queue =
        device ? device->createCommandQueue(RenderCommandListType::DIRECT) : nullptr;
    std::unique_ptr<RenderCommandList> list = queue ? queue->createCommandList() : nullptr;
    std::unique_ptr<RenderCommandFence> fence = device ? device->createCommandFence() : nullptr;

    void submitAndWait() {
        const RenderCommandList* lists[] = {list.get()};
        queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
        queue->waitForCommandFence(fence.get());
    }
};

struct Vertex {
    float position[3];
    float color[4];
};

// A tiny target keeps the rasteriser out of the figure: what is measured is the interface.
struct DrawScene {
    explicit DrawScene(Gpu& gpu) {
        RenderDevice& device = *gpu.device;
        RenderTextureDesc textureDesc;
        textureDesc.dimension = RenderTextureDimension::TEXTURE_2D;
        textureDesc.width = textureDesc.height = 8;
        textureDesc.depth = textureDesc.mipLevels = textureDesc.arraySize = 1;
        textureDesc.format = RenderFormat::R8G8B8A8_UNORM;
        textureDesc.flags = RenderTextureFlag::RENDER_TARGET;
        target = device.createTexture(textureDesc);
        const RenderTexture* colors[] = {target.get()};
        RenderFramebufferDesc framebufferDesc;
        framebufferDesc.colorAttachments = colors;
        framebufferDesc.colorAttachmentsCount = 1;
        framebuffer = device.createFramebuffer(framebufferDesc);
        layout = device.createPipelineLayout(RenderPipelineLayoutDesc{});
        vertexShader =
            device.createShader(triangle_vert_spv, sizeof(triangle_vert_spv), "main", RenderShaderFormat::SPIRV);
        pixelShader =
            device.createShader(triangle_frag_spv, sizeof(triangle_frag_spv), "main", RenderShaderFormat::SPIRV);
        const RenderInputElement elements[] = {
            {"POSITION", 0, 0, RenderFormat::R32G32B32_FLOAT, 0, 0},
            {"COLOR", 0, 1, RenderFormat::R32G32B32A32_FLOAT, 0, 12},
        };
        RenderGraphicsPipelineDesc pipelineDesc;
        pipelineDesc.pipelineLayout = layout.get();
        pipelineDesc.vertexShader = vertexShader.get();
        pipelineDesc.pixelShader = pixelShader.get();
        pipelineDesc.depthClipEnabled = true;
        pipelineDesc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
        pipelineDesc.cullMode = RenderCullMode::NONE;
        pipelineDesc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
        pipelineDesc.renderTargetBlend[0].renderTargetWriteMask = 0xF;
        pipelineDesc.renderTargetCount = 1;
        pipelineDesc.inputSlots = &slot;
        pipelineDesc.inputSlotsCount = 1;
        pipelineDesc.inputElements = elements;
        pipelineDesc.inputElementsCount = 2;
        pipeline = device.createGraphicsPipeline(pipelineDesc);
        const Vertex vertices[] = {{{-1, -1, 0}, {1, 0, 0, 1}}, {{1, -1, 0}, {0, 1, 0, 1}}, {{-1, 1, 0}, {0, 0, 1, 1}}};
        RenderBufferDesc bufferDesc;
        bufferDesc.size = sizeof(vertices);
        bufferDesc.heapType = RenderHeapType::UPLOAD;
        bufferDesc.flags = RenderBufferFlag::VERTEX;
        vertexBuffer = device.createBuffer(bufferDesc);
        std::memcpy(vertexBuffer->map(), vertices, sizeof(vertices));
        vertexBuffer->unmap();
    }

    void record(RenderCommandList& list, uint32_t draws) {
        list.begin();
        RenderTextureBarrier toTarget{target.get(), RenderTextureLayout::COLOR_WRITE};
        list.barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toTarget, 1);
        list.setFramebuffer(framebuffer.get());
        const RenderViewport viewport{0, 0, 8, 8, 0, 1};
        const RenderRect scissor{0, 0, 8, 8};
        list.setViewports(&viewport, 1);
        list.setScissors(&scissor, 1);
        list.setPipeline(pipeline.get());
        list.setGraphicsPipelineLayout(layout.get());
        const RenderVertexBufferView view{{vertexBuffer.get(), 0}, sizeof(Vertex) * 3};
        for (uint32_t i = 0; i < draws; i++) {
            list.setVertexBuffers(0, &view, 1, &slot);
            list.drawInstanced(3, 1, 0, 0);
        }
        RenderTextureBarrier toRead{target.get(), RenderTextureLayout::SHADER_READ};
        list.barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toRead, 1);
        list.end();
    }

    const RenderInputSlot slot{0, sizeof(Vertex), RenderInputSlotClassification::PER_VERTEX_DATA};
    std::unique_ptr<RenderTexture> target;
    std::unique_ptr<RenderFramebuffer> framebuffer;
    std::unique_ptr<RenderPipelineLayout> layout;
    std::unique_ptr<RenderShader> vertexShader;
    std::unique_ptr<RenderShader> pixelShader;
    std::unique_ptr<RenderPipeline> pipeline;
    std::unique_ptr<RenderBuffer> vertexBuffer;
};

constexpr uint32_t drawCount = 1000;

void perDraw(benchmark::State& state) {
    state.counters["per_draw"] =
        benchmark::Counter(drawCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Record1000Draws(benchmark::State& state) {
    Gpu gpu;
    if (!gpu.device) {
        state.SkipWithError("no Vulkan device");
        return;
    }
    DrawScene scene(gpu);
    for (auto _ : state) {
        scene.record(*gpu.list, drawCount);
    }
    perDraw(state);
}
BENCHMARK(BM_Record1000Draws)->Unit(benchmark::kMicrosecond);

void BM_RecordAndSubmit1000Draws(benchmark::State& state) {
    Gpu gpu;
    if (!gpu.device) {
        state.SkipWithError("no Vulkan device");
        return;
    }
    DrawScene scene(gpu);
    for (auto _ : state) {
        scene.record(*gpu.list, drawCount);
        gpu.submitAndWait();
    }
    perDraw(state);
}
BENCHMARK(BM_RecordAndSubmit1000Draws)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr uint64_t uploadSize = 16ull << 20;

// CPU writes into an upload buffer, then the GPU copies it into a GPU-only buffer.
void BM_Upload16MiB(benchmark::State& state) {
    Gpu gpu;
    if (!gpu.device) {
        state.SkipWithError("no Vulkan device");
        return;
    }
    RenderBufferDesc desc;
    desc.size = uploadSize;
    desc.heapType = RenderHeapType::UPLOAD;
    auto upload = gpu.device->createBuffer(desc);
    desc.heapType = RenderHeapType::DEFAULT;
    desc.flags = RenderBufferFlag::STORAGE;
    auto destination = gpu.device->createBuffer(desc);
    std::vector<uint8_t> source(uploadSize, 0x5A);
    for (auto _ : state) {
        void* mapped = upload->map();
        std::memcpy(mapped, source.data(), uploadSize);
        upload->unmap();
        gpu.list->begin();
        gpu.list->copyBuffer(destination.get(), upload.get());
        gpu.list->end();
        gpu.submitAndWait();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * uploadSize));
}
BENCHMARK(BM_Upload16MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
