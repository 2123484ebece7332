// The renderer's GPU passes on the machine's Vulkan driver: RAM decode and encode of a 320x240
// 16-bit framebuffer, texture-memory decode of 4 KiB, and the vertex pass over 3,000 lit vertices.
// Each iteration records, submits and waits for one pass.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_gpu.h"
#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/queues/workload_buffers.h"
#include "prism/render/rsp_passes.h"

namespace {

using namespace rhi;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kRows = 240;
constexpr uint32_t kBytes = kWidth * kRows * 2;

prism_bench::Gpu& gpu() {
    static prism_bench::Gpu instance;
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
    prism_bench::Gpu& g = gpu();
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
    prism_bench::Gpu& g = gpu();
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
    prism_bench::Gpu& g = gpu();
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

// 3,000 vertices under 30 world transforms, two lights and the ambient, half of them generating
// texture coordinates, the other half fogged.
Prism::Workload litWorkload() {
    constexpr uint32_t kVertices = 3000;
    Prism::Workload w;
    for (uint32_t i = 0; i < 30; i++) {
        Prism::Matrix4 m = Prism::identityMatrix();
        m[0][0] = 1.0f + float(i) * 0.01f;
        m[3] = {float(i), -float(i), -200.0f, 1.0f};
        w.worldMatrices.push_back(m);
    }
    Prism::Matrix4 projection = Prism::identityMatrix();
    projection[2][3] = -1.0f;
    projection[3][3] = 0.0f;
    w.projectionTransforms[2].push_back(projection);
    w.viewports.push_back({{160, -120, 0.5f}, {160, 120, 0.5f}});
    w.fogs.push_back({40.0f, -10.0f});
    w.lights = {{{40, -90, 25}, 0, {0.9f, 0.2f, 0.1f}, 0, {}, 0},
                {{-60, 10, 80}, 0, {0.1f, 0.7f, 0.3f}, 0, {}, 0},
                {{0, 0, 0}, 0, {0.1f, 0.1f, 0.2f}, 0, {}, 0}};
    w.lookAts.push_back({{0.6f, 0.0f, 0.8f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}});
    for (uint32_t i = 0; i < kVertices; i++) {
        w.positions.push_back({float(i % 97) - 48.0f, float(i % 53) - 26.0f, float(i % 31) - 15.0f});
        w.positionDeltas.push_back({0.0f, 0.0f, 0.0f});
        w.texcoords.push_back({1984.0f, 1984.0f});
        w.texcoordDeltas.push_back({0.0f, 0.0f});
        w.colors.push_back({uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), 255});
        w.projectionIndices.push_back(0);
        w.worldIndices.push_back(uint16_t(i / 100));
        w.fogIndices.push_back(uint16_t(i % 2));
        w.lightIndices.push_back(0);
        w.lightCounts.push_back(3);
        w.lookAtWords.push_back(uint16_t(i % 2 == 0 ? 1 : 0));
    }
    return w;
}

void rspProcess3000(benchmark::State& state) {
    prism_bench::Gpu& g = gpu();
    const Prism::Workload workload = litWorkload();
    Prism::WorkloadBuffers buffers;
    buffers.reset();
    buffers.updateUploadRanges(workload);
    Prism::BufferUploader uploader(g.device.get());
    buffers.uploadDrawData(workload, uploader);
    buffers.ensureOutputBuffers(g.device.get(), workload.worldIndices.size(), 0, false);
    {
        Prism::CommandWorkerScope scope(g.worker.get());
        uploader.recordBarriersBefore(scope.list());
        uploader.recordCopies(scope.list());
        uploader.recordBarriersAfter(scope.list());
        uploader.waitForIdle();
    }
    Prism::RendererDescriptorSets sets(g.device.get());
    for (auto _ : state) {
        buffers.reset();
        sets.setup(workload, buffers, 0.0f, 1.0f);
        Prism::CommandWorkerScope scope(g.worker.get());
        sets.record(g.worker.get(), *g.library, buffers);
    }
}
BENCHMARK(rspProcess3000)->Unit(benchmark::kMillisecond);

}  // namespace
