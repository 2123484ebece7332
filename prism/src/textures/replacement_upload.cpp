#include "prism/textures/replacement_upload.h"

#include <atomic>
#include <cstring>
#include <string>

namespace Prism {
namespace {

using namespace rhi;

std::atomic<std::uint64_t> replacementTextureCounter{0};

std::unique_ptr<CachedTexture> createTexture(RenderDevice* device, std::uint32_t format, std::uint8_t dimension,
                                             std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                             std::uint64_t memorySize) {
    RenderTextureDesc desc;
    desc.dimension = dimension == 1 ? RenderTextureDimension::TEXTURE_1D : RenderTextureDimension::TEXTURE_2D;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mipLevels = levels;
    desc.arraySize = 1;
    desc.format = static_cast<RenderFormat>(format);
    auto texture = std::make_unique<CachedTexture>();
    texture->texture = device->createTexture(desc);
    texture->texture->setName("Texture Cache Replacement #" + std::to_string(replacementTextureCounter++));
    texture->format = desc.format;
    texture->width = width;
    texture->height = height;
    texture->mipmaps = levels;
    texture->memorySize = memorySize;
    return texture;
}

void recordLevelCopies(RenderCommandList* list, const CachedTexture& texture, const RenderBuffer& buffer,
                       const std::vector<ReplacementLevel>& levels) {
    const RenderTextureBarrier toCopy{texture.texture.get(), RenderTextureLayout::COPY_DEST};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &toCopy, 1);
    for (std::uint32_t level = 0; level < levels.size(); ++level) {
        const ReplacementLevel& l = levels[level];
        list->copyTextureRegion(RenderTextureCopyLocation::Subresource(texture.texture.get(), level),
                                RenderTextureCopyLocation::PlacedFootprint(&buffer, texture.format, l.width, l.height,
                                                                           1, l.rowWidth, l.offset));
    }
}

}  // namespace

ReplacementLimits replacementLimits(const RenderDevice& device) {
    ReplacementLimits limits;
    const std::uint64_t deviceEdge = device.getCapabilities().maxTextureSize;
    if (deviceEdge != 0 && deviceEdge < limits.maxEdge) {
        limits.maxEdge = static_cast<std::uint32_t>(deviceEdge);
    }
    return limits;
}

std::unique_ptr<CachedTexture> uploadReplacement(RenderDevice* device, RenderCommandList* list,
                                                 const DecodedReplacement& image,
                                                 std::unique_ptr<RenderBuffer>& uploadBuffer) {
    if (image.levels.empty() || image.upload.empty()) {
        return nullptr;
    }
    RenderBufferDesc desc;
    desc.size = image.upload.size();
    desc.heapType = RenderHeapType::UPLOAD;
    uploadBuffer = device->createBuffer(desc);
    std::memcpy(uploadBuffer->map(), image.upload.data(), image.upload.size());
    uploadBuffer->unmap();
    auto texture = createTexture(device, image.format, image.dimension, image.width, image.height,
                                 static_cast<std::uint32_t>(image.levels.size()), image.upload.size());
    recordLevelCopies(list, *texture, *uploadBuffer, image.levels);
    return texture;
}

std::unique_ptr<CachedTexture> decodeAndUploadReplacement(RenderDevice* device, RenderCommandList* list,
                                                          const std::uint8_t* bytes, std::size_t size,
                                                          std::unique_ptr<RenderBuffer>& uploadBuffer,
                                                          std::string& refusal) {
    const auto image = decodeReplacementImage(bytes, size, replacementLimits(*device), &refusal);
    return image ? uploadReplacement(device, list, *image, uploadBuffer) : nullptr;
}

std::unique_ptr<CachedTexture> uploadLowMip(RenderDevice* device, RenderCommandList* list, const LowMipEntry& entry,
                                            const RenderBuffer& fileBuffer) {
    auto texture = createTexture(device, entry.format, 2, entry.width, entry.height,
                                 static_cast<std::uint32_t>(entry.levels.size()), entry.memorySize);
    recordLevelCopies(list, *texture, fileBuffer, entry.levels);
    return texture;
}

}  // namespace Prism
