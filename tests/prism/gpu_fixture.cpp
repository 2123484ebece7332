#include "gpu_fixture.h"

#include <cstring>

namespace prism_test {

using namespace rhi;

void GpuTest::TearDown() {
    views.clear();
    library.reset();
    VulkanTest::TearDown();
}

void GpuTest::setupLibrary(bool highPrecision) {
    library = std::make_unique<Prism::ShaderLibrary>(highPrecision, false);
    library->setup(vulkanInterface.get(), device.get());
    library->setupMultisamplingPipelines(vulkanInterface.get(), device.get(), Prism::Multisampling::make(1, false));
}

void GpuTest::setupLibrarySamplers() {
    library = std::make_unique<Prism::ShaderLibrary>(false, false);
    library->setupSamplers(vulkanInterface.get(), device.get());
}

std::unique_ptr<RenderBuffer> GpuTest::uploadBuffer(const std::vector<uint8_t>& bytes, RenderBufferFlags flags) {
    const uint64_t size = (bytes.size() + 255) / 256 * 256;
    auto staging = makeBuffer(size, RenderHeapType::UPLOAD);
    write(*staging, bytes.data(), bytes.size());
    auto buffer = makeBuffer(size, RenderHeapType::DEFAULT, flags);
    list->begin();
    list->copyBufferRegion({buffer.get(), 0}, {staging.get(), 0}, size);
    const RenderBufferBarrier barrier{buffer.get(), RenderBufferAccess::READ};
    list->barriers(RenderBarrierStage::COMPUTE | RenderBarrierStage::GRAPHICS, &barrier, 1, nullptr, 0);
    submitAndWait(*list);
    return buffer;
}

std::unique_ptr<RenderTexture> GpuTest::makeStorageTexture(uint32_t width, uint32_t height, RenderFormat format) {
    return makeTexture2D(width, height, format, RenderTextureFlag::STORAGE | RenderTextureFlag::UNORDERED_ACCESS);
}

std::unique_ptr<RenderTexture> GpuTest::uploadTexture2D(const std::vector<uint8_t>& bytes, uint32_t width,
                                                        uint32_t height, RenderFormat format) {
    auto texture = makeTexture2D(width, height, format, 0);
    auto staging = makeBuffer((bytes.size() + 255) / 256 * 256, RenderHeapType::UPLOAD);
    write(*staging, bytes.data(), bytes.size());
    list->begin();
    const RenderTextureBarrier copyDest{texture.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
    list->copyTextureRegion(RenderTextureCopyLocation::Subresource(texture.get()),
                            RenderTextureCopyLocation::PlacedFootprint(staging.get(), format, width, height, 1, width));
    const RenderTextureBarrier readable{texture.get(), RenderTextureLayout::SHADER_READ};
    list->barriers(RenderBarrierStage::COMPUTE | RenderBarrierStage::GRAPHICS, nullptr, 0, &readable, 1);
    submitAndWait(*list);
    return texture;
}

std::vector<uint8_t> GpuTest::readBuffer(RenderBuffer& buffer, uint64_t size) {
    auto readback = makeBuffer(size, RenderHeapType::READBACK);
    list->begin();
    const RenderBufferBarrier before{&buffer, RenderBufferAccess::READ};
    list->barriers(RenderBarrierStage::COPY, &before, 1, nullptr, 0);
    list->copyBufferRegion({readback.get(), 0}, {&buffer, 0}, size);
    submitAndWait(*list);
    return read(*readback, size);
}

std::vector<uint8_t> GpuTest::readTexture(RenderTexture& texture, uint32_t width, uint32_t height, RenderFormat format,
                                          uint32_t bytesPerTexel) {
    const uint64_t size = uint64_t(width) * height * bytesPerTexel;
    auto readback = makeBuffer((size + 255) / 256 * 256, RenderHeapType::READBACK);
    list->begin();
    const RenderTextureBarrier barrier{&texture, RenderTextureLayout::COPY_SOURCE};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &barrier, 1);
    list->copyTextureRegion(RenderTextureCopyLocation::PlacedFootprint(readback.get(), format, width, height, 1, width),
                            RenderTextureCopyLocation::Subresource(&texture));
    submitAndWait(*list);
    return read(*readback, size);
}

}  // namespace prism_test
