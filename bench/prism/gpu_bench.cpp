// The renderer's GPU passes on the machine's Vulkan driver: RAM decode and encode of a 320x240
// 16-bit framebuffer, and texture-memory decode of 4 KiB. Each iteration records, submits and
// waits for one pass.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/framebuffers/texture_desc.h"
#include "prism/shaders/shader_library.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace {

using namespace rhi;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kRows = 240;
constexpr uint32_t kBytes = kWidth * kRows * 2;

struct Gpu {
    Gpu() {
        interface = createVulkanInterface(VulkanInterfaceOptions{});
        device = interface->createDevice("");
        library = std::make_unique<Prism::ShaderLibrary>(false, false);
        library->setup(interface.get(), device.get());
        worker = std::make_unique<Prism::CommandWorker>(device.get(), "Bench", RenderCommandListType::DIRECT);
    }

    std::unique_ptr<RenderBuffer> buffer(uint64_t size, RenderHeapType heap, RenderBufferFlags flags) {
        RenderBufferDesc desc;
        desc.size = size;
        desc.heapType = heap;
        desc.flags = flags;
        return device->createBuffer(desc);
    }

    std::unique_ptr<RenderTexture> texture(RenderTextureDimension dimension, uint32_t width, uint32_t height,
                                           RenderFormat format, RenderTextureFlags flags) {
        RenderTextureDesc desc = Prism::textureDesc2D(width, height, format, flags);
        desc.dimension = dimension;
        return device->createTexture(desc);
    }

    std::unique_ptr<RenderInterface> interface;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Prism::ShaderLibrary> library;
    std::unique_ptr<Prism::CommandWorker> worker;
};

Gpu& gpu() {
    static Gpu instance;
    return instance;
}

struct FbCommonCB {
    uint32_t offset[2] = {0, 0};
    uint32_t resolution[2] = {kWidth, kRows};
    uint32_t fmt = 0;
    uint32_t siz = 2;
    uint32_t ditherPattern = 0;
    uint32_t ditherRandomSeed = 0;
    uint32_t usesHDR = 0;
};

constexpr RenderBufferFlags kRamFlags =
    RenderBufferFlag::FORMATTED | RenderBufferFlag::STORAGE | RenderBufferFlag::UNORDERED_ACCESS;
constexpr RenderTextureFlags kStorage = RenderTextureFlag::STORAGE | RenderTextureFlag::UNORDERED_ACCESS;

void ramDecode16(benchmark::State& state) {
    Gpu& g = gpu();
    auto staging = g.buffer(kBytes, RenderHeapType::UPLOAD, 0);
    std::vector<uint8_t> bytes(kBytes);
    for (uint32_t i = 0; i < kBytes; i++) {
        bytes[i] = uint8_t(i * 151 + 7);
    }
    std::memcpy(staging->map(), bytes.data(), kBytes);
    staging->unmap();
    auto ram = g.buffer(kBytes, RenderHeapType::DEFAULT, kRamFlags);
    auto view = ram->createBufferFormattedView(RenderFormat::R16_UINT);
    auto color = g.texture(RenderTextureDimension::TEXTURE_2D, kWidth, kRows, RenderFormat::R8G8B8A8_UNORM, kStorage);
    auto mask = g.texture(RenderTextureDimension::TEXTURE_2D, kWidth, kRows, RenderFormat::R8_UINT, kStorage);
    Prism::RAMWriteDescriptorSet ramSet(g.device.get());
    ramSet.set()->setBuffer(ramSet.currentRAM, ram.get(), 0, nullptr, view.get());
    Prism::FramebufferChangeDescriptorSet changeSet(g.device.get(), RenderDescriptorRangeType::READ_WRITE_TEXTURE, 0);
    changeSet.set()->setTexture(changeSet.color, color.get(), RenderTextureLayout::GENERAL);
    changeSet.set()->setTexture(changeSet.depth, color.get(), RenderTextureLayout::GENERAL);
    changeSet.set()->setTexture(changeSet.mask, mask.get(), RenderTextureLayout::GENERAL);
    const FbCommonCB push;
    for (auto _ : state) {
        Prism::CommandWorkerScope scope(g.worker.get());
        RenderCommandList* list = scope.list();
        const RenderBufferBarrier writable{ram.get(), RenderBufferAccess::WRITE};
        list->barriers(RenderBarrierStage::COPY, &writable, 1, nullptr, 0);
        list->copyBufferRegion({ram.get(), 0}, {staging.get(), 0}, kBytes);
        const RenderBufferBarrier readable{ram.get(), RenderBufferAccess::READ};
        const RenderTextureBarrier general[] = {{color.get(), RenderTextureLayout::GENERAL},
                                                {mask.get(), RenderTextureLayout::GENERAL}};
        list->barriers(RenderBarrierStage::COMPUTE, &readable, 1, general, 2);
        list->setPipeline(g.library->ramReadFull.pipeline.get());
        list->setComputePipelineLayout(g.library->ramReadFull.layout.get());
        list->setComputeDescriptorSet(ramSet.set(), 0);
        list->setComputeDescriptorSet(changeSet.set(), 1);
        list->setComputePushConstants(0, &push);
        list->dispatch(kWidth / 8, kRows / 8, 1);
    }
}
BENCHMARK(ramDecode16)->Unit(benchmark::kMillisecond);

void ramEncode16(benchmark::State& state) {
    Gpu& g = gpu();
    auto input = g.texture(RenderTextureDimension::TEXTURE_2D, kWidth, kRows, RenderFormat::R8G8B8A8_UNORM, kStorage);
    auto output = g.buffer(kBytes, RenderHeapType::DEFAULT, kRamFlags);
    auto view = output->createBufferFormattedView(RenderFormat::R16_UINT);
    auto readback = g.buffer(kBytes, RenderHeapType::READBACK, 0);
    Prism::ReadbackOutputDescriptorSet outputSet(g.device.get());
    outputSet.set()->setBuffer(outputSet.output, output.get(), 0, nullptr, view.get());
    Prism::ReadbackInputDescriptorSet inputSet(g.device.get());
    inputSet.set()->setTexture(inputSet.input, input.get(), RenderTextureLayout::SHADER_READ);
    const FbCommonCB push;
    for (auto _ : state) {
        Prism::CommandWorkerScope scope(g.worker.get());
        RenderCommandList* list = scope.list();
        const RenderBufferBarrier writable{output.get(), RenderBufferAccess::WRITE};
        const RenderTextureBarrier readable{input.get(), RenderTextureLayout::SHADER_READ};
        list->barriers(RenderBarrierStage::COMPUTE, &writable, 1, &readable, 1);
        list->setPipeline(g.library->ramWriteColor.pipeline.get());
        list->setComputePipelineLayout(g.library->ramWriteColor.layout.get());
        list->setComputeDescriptorSet(outputSet.set(), 0);
        list->setComputeDescriptorSet(inputSet.set(), 1);
        list->setComputePushConstants(0, &push);
        list->dispatch(kWidth / 8, kRows / 8, 1);
        const RenderBufferBarrier copyable{output.get(), RenderBufferAccess::READ};
        list->barriers(RenderBarrierStage::COPY, &copyable, 1, nullptr, 0);
        list->copyBufferRegion({readback.get(), 0}, {output.get(), 0}, kBytes);
    }
}
BENCHMARK(ramEncode16)->Unit(benchmark::kMillisecond);

// 4 KiB of 16-bit texels: a 64x32 RGBA16 tile.
void textureDecode4KiB(benchmark::State& state) {
    Gpu& g = gpu();
    auto tmem = g.texture(RenderTextureDimension::TEXTURE_1D, 4096, 1, RenderFormat::R8_UINT, 0);
    auto output = g.texture(RenderTextureDimension::TEXTURE_2D, 64, 32, RenderFormat::R8G8B8A8_UNORM, kStorage);
    Prism::ImagePairDescriptorSet set(g.device.get());
    set.set()->setTexture(set.input, tmem.get(), RenderTextureLayout::SHADER_READ);
    set.set()->setTexture(set.output, output.get(), RenderTextureLayout::GENERAL);
    const uint32_t push[8] = {64, 32, 0, 2, 0, 16, 0, 0};
    for (auto _ : state) {
        Prism::CommandWorkerScope scope(g.worker.get());
        RenderCommandList* list = scope.list();
        const RenderTextureBarrier barriers[] = {{tmem.get(), RenderTextureLayout::SHADER_READ},
                                                 {output.get(), RenderTextureLayout::GENERAL}};
        list->barriers(RenderBarrierStage::COMPUTE, nullptr, 0, barriers, 2);
        list->setPipeline(g.library->textureDecode.pipeline.get());
        list->setComputePipelineLayout(g.library->textureDecode.layout.get());
        list->setComputeDescriptorSet(set.set(), 0);
        list->setComputePushConstants(0, push);
        list->dispatch(8, 4, 1);
    }
}
BENCHMARK(textureDecode4KiB)->Unit(benchmark::kMicrosecond);

}  // namespace
