#include "prism/packs/replacement_image.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Prism {

namespace {

constexpr std::uint64_t kLevelAlignment = 512;
constexpr std::uint64_t kRowAlignment = 256;
constexpr std::uint32_t kRGBA8 = 20;
// A 16384-texel edge has 15 levels.
constexpr std::uint32_t kMaxMipLevels = 15;

std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

std::uint32_t ceilDiv(std::uint32_t value, std::uint32_t divisor) { return (value + divisor - 1) / divisor; }

std::optional<DecodedReplacement> decodeDDS(const std::uint8_t* bytes, std::size_t size, std::uint64_t maxUploadSize) {
    DDSDescriptor d;
    if (decodeDDSHeader(bytes, size, d)) {
        return std::nullopt;
    }
    const std::uint32_t format = dxgiToRenderFormat(d.format);
    if (format == 0 || d.type > 1 || d.arraySize != 1 || d.depth != 1 || d.width > kMaxReplacementEdge ||
        d.height > kMaxReplacementEdge || d.mipCount > kMaxMipLevels) {
        return std::nullopt;
    }
    DecodedReplacement image;
    image.format = format;
    image.dimension = d.type == 0 ? 1 : 2;
    image.width = ceilDiv(d.width, d.blockWidth) * d.blockWidth;
    image.height = ceilDiv(d.height, d.blockHeight) * d.blockHeight;
    const std::uint32_t bytesPerBlock = (d.bitsPerBlock + 7) / 8;

    struct Plan {
        std::uint64_t source;
        std::uint32_t rows;
        std::uint32_t packedRowBytes;
    };
    std::vector<Plan> plans;
    std::uint64_t uploadSize = 0;
    std::uint64_t source = d.headerSize;
    for (std::uint32_t i = 0; i < d.mipCount; ++i) {
        const std::uint32_t rows = ceilDiv(std::max(image.height >> i, 1u), d.blockHeight);
        const std::uint32_t packed = static_cast<std::uint32_t>(
            (std::uint64_t{ceilDiv(std::max(d.width >> i, 1u), d.blockWidth)} * d.bitsPerBlock + 7) / 8);
        const auto pitch = static_cast<std::uint32_t>(alignUp(packed, kRowAlignment));
        const std::uint64_t offset = alignUp(uploadSize, kLevelAlignment);
        image.levels.push_back({offset, std::max(image.width >> i, 1u), std::max(image.height >> i, 1u), pitch,
                                d.blockWidth * (pitch / bytesPerBlock)});
        plans.push_back({source, rows, packed});
        uploadSize = offset + std::uint64_t{rows} * pitch;
        source += std::uint64_t{rows} * packed;
    }
    if (source > size || uploadSize > maxUploadSize) {
        return std::nullopt;
    }
    image.upload.assign(uploadSize, 0);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const auto& plan = plans[i];
        const auto& level = image.levels[i];
        if (plan.packedRowBytes == level.rowPitch) {
            std::memcpy(image.upload.data() + level.offset, bytes + plan.source,
                        std::uint64_t{plan.rows} * level.rowPitch);
            continue;
        }
        for (std::uint32_t row = 0; row < plan.rows; ++row) {
            std::memcpy(image.upload.data() + level.offset + std::uint64_t{row} * level.rowPitch,
                        bytes + plan.source + std::uint64_t{row} * plan.packedRowBytes, plan.packedRowBytes);
        }
    }
    return image;
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::optional<DecodedReplacement> decodePNG(const std::uint8_t* bytes, std::size_t size, std::uint64_t maxUploadSize) {
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header's size and the chunks' lengths are checked before stb allocates for them.
    if (!pngChunksFitFile(bytes, size) ||
        stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels) == 0 ||
        std::uint64_t(height) * alignUp(std::uint64_t(width) * 4, kRowAlignment) > maxUploadSize) {
        return std::nullopt;
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels{
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4), stbi_image_free};
    if (!pixels) {
        return std::nullopt;
    }
    return makeRGBA32(pixels.get(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                      static_cast<std::uint32_t>(width) * 4);
}

}  // namespace

bool pngChunksFitFile(const std::uint8_t* bytes, std::size_t size) {
    // The signature, then chunks of a length, a type, the data and a checksum.
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kChunkFrameSize = 12;
    std::size_t at = kSignatureSize;
    while (at <= size && size - at >= kChunkFrameSize) {
        const std::uint64_t length = bigEndian32(bytes + at);
        if (length > size - at - kChunkFrameSize) {
            return false;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += kChunkFrameSize + static_cast<std::size_t>(length);
    }
    return false;
}

DecodedReplacement makeRGBA32(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                              std::uint32_t rowBytes) {
    DecodedReplacement image;
    image.format = kRGBA8;
    image.dimension = 2;  // a picture, whatever its height: a one-dimensional texture refuses rows
    image.width = width;
    image.height = height;
    const auto pitch = static_cast<std::uint32_t>(alignUp(rowBytes, kRowAlignment));
    image.levels.push_back({0, width, height, pitch, pitch / 4});
    image.upload.assign(std::uint64_t{height} * pitch, 0);
    for (std::uint32_t row = 0; row < height; ++row) {
        std::memcpy(image.upload.data() + std::uint64_t{row} * pitch, pixels + std::uint64_t{row} * rowBytes, rowBytes);
    }
    return image;
}

std::optional<DecodedReplacement> decodeReplacementImage(const std::uint8_t* bytes, std::size_t size,
                                                         std::uint64_t maxUploadSize) {
    static constexpr std::uint8_t kPNG[] = {0x89, 'P', 'N', 'G'};
    if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) {
        return decodeDDS(bytes, size, maxUploadSize);
    }
    if (size >= 4 && std::memcmp(bytes, kPNG, 4) == 0) {
        return decodePNG(bytes, size, maxUploadSize);
    }
    return std::nullopt;
}

}  // namespace Prism
