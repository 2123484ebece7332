#include "prism/packs/replacement_image.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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

template <typename... Values>
std::string describe(const char* format, Values... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

struct LevelSource {
    std::uint64_t source;
    std::uint32_t rows;
    std::uint32_t packedRowBytes;
};

// Where a DDS file's levels lie and where they go in the upload, from its header alone.
struct DDSPlan {
    DecodedReplacement image;  // without upload bytes
    std::vector<LevelSource> sources;
    std::uint64_t uploadSize = 0;
    std::uint64_t fileBytesNeeded = 0;
};

// The edge an image may not pass, as a refusal names it.
std::string largestEdge(const ReplacementLimits& limits) {
    return limits.maxEdge < kMaxReplacementEdge ? describe("the device's largest texture edge of %u", limits.maxEdge)
                                                : describe("the largest edge of %u", limits.maxEdge);
}

// Empty when the header describes a flat image this renderer can upload; else why not.
std::string planDDS(const std::uint8_t* bytes, std::size_t size, const ReplacementLimits& limits, DDSPlan& plan) {
    DDSDescriptor d;
    if (decodeDDSHeader(bytes, size, d)) {
        return "its DDS header is incomplete or damaged";
    }
    const std::uint32_t format = dxgiToRenderFormat(d.format);
    if (format == 0) {
        return describe("its DXGI format %u has no texture format here", d.format);
    }
    if (d.type > 1 || d.arraySize != 1 || d.depth != 1) {
        return "it is a three-dimensional, cube-map or array texture, not a flat image";
    }
    if (auto refusal = replacementEdgeRefusal(d.width, d.height, limits); !refusal.empty()) {
        return refusal;
    }
    if (d.mipCount > kMaxMipLevels) {
        return describe("it states %u mip levels, beyond the %u of the largest edge", d.mipCount, kMaxMipLevels);
    }
    DecodedReplacement& image = plan.image;
    image.format = format;
    image.dimension = d.type == 0 ? 1 : 2;
    image.width = ceilDiv(d.width, d.blockWidth) * d.blockWidth;
    image.height = ceilDiv(d.height, d.blockHeight) * d.blockHeight;
    const std::uint32_t bytesPerBlock = (d.bitsPerBlock + 7) / 8;
    std::uint64_t source = d.headerSize;
    for (std::uint32_t i = 0; i < d.mipCount; ++i) {
        const std::uint32_t rows = ceilDiv(std::max(image.height >> i, 1u), d.blockHeight);
        const std::uint32_t packed = static_cast<std::uint32_t>(
            (std::uint64_t{ceilDiv(std::max(d.width >> i, 1u), d.blockWidth)} * d.bitsPerBlock + 7) / 8);
        const auto pitch = static_cast<std::uint32_t>(alignUp(packed, kRowAlignment));
        const std::uint64_t offset = alignUp(plan.uploadSize, kLevelAlignment);
        image.levels.push_back({offset, std::max(image.width >> i, 1u), std::max(image.height >> i, 1u), pitch,
                                d.blockWidth * (pitch / bytesPerBlock)});
        plan.sources.push_back({source, rows, packed});
        plan.uploadSize = offset + std::uint64_t{rows} * pitch;
        source += std::uint64_t{rows} * packed;
    }
    plan.fileBytesNeeded = source;
    return {};
}

std::string uploadRefusal(std::uint64_t uploadSize, std::uint64_t maxUploadSize) {
    if (uploadSize <= maxUploadSize) {
        return {};
    }
    return describe("it would take %llu upload bytes, beyond the limit of %llu",
                    static_cast<unsigned long long>(uploadSize), static_cast<unsigned long long>(maxUploadSize));
}

// Empty when the DDS file of `fileSize` bytes whose start is `head` can be uploaded.
std::string ddsRefusal(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                       const ReplacementLimits& limits, DDSPlan& plan) {
    if (auto refusal = planDDS(head, headSize, limits, plan); !refusal.empty()) {
        return refusal;
    }
    if (plan.fileBytesNeeded > fileSize) {
        return describe("its levels need %llu bytes but the file holds %llu",
                        static_cast<unsigned long long>(plan.fileBytesNeeded),
                        static_cast<unsigned long long>(fileSize));
    }
    return uploadRefusal(plan.uploadSize, limits.maxUploadSize);
}

std::optional<DecodedReplacement> decodeDDS(const std::uint8_t* bytes, std::size_t size,
                                            const ReplacementLimits& limits, std::string& refusal) {
    DDSPlan plan;
    refusal = ddsRefusal(bytes, size, size, limits, plan);
    if (!refusal.empty()) {
        return std::nullopt;
    }
    DecodedReplacement image = std::move(plan.image);
    image.upload.assign(plan.uploadSize, 0);
    for (std::size_t i = 0; i < plan.sources.size(); ++i) {
        const auto& from = plan.sources[i];
        const auto& level = image.levels[i];
        if (from.packedRowBytes == level.rowPitch) {
            std::memcpy(image.upload.data() + level.offset, bytes + from.source,
                        std::uint64_t{from.rows} * level.rowPitch);
            continue;
        }
        for (std::uint32_t row = 0; row < from.rows; ++row) {
            std::memcpy(image.upload.data() + level.offset + std::uint64_t{row} * level.rowPitch,
                        bytes + from.source + std::uint64_t{row} * from.packedRowBytes, from.packedRowBytes);
        }
    }
    return image;
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The signature, then the header chunk: its length 13, "IHDR", the width, the height, the bit
// depth, the colour type and three more bytes, then the chunk's checksum.
constexpr std::size_t kPNGHeaderEnd = 33;
constexpr std::size_t kPNGBitDepth = 24;
constexpr std::size_t kPNGColourType = 25;

// The bytes a pixel takes in the image the decoder holds before it becomes RGBA8: its samples at
// their own depth, 16-bit samples staying 16 bits. Depths below 8 are held a byte a sample, and a
// palette image becomes RGBA8 at once.
std::uint64_t pngHeldPixelBytes(std::uint8_t bitDepth, std::uint8_t colourType) {
    constexpr std::uint8_t kGreyAlpha = 4;
    constexpr std::uint8_t kRGB = 2;
    constexpr std::uint8_t kRGBA = 6;
    const std::uint64_t samples = colourType == kRGBA ? 4 : colourType == kRGB ? 3 : colourType == kGreyAlpha ? 2 : 1;
    return samples * (bitDepth == 16 ? 2 : 1);
}

std::string pngHeadRefusal(const std::uint8_t* head, std::size_t headSize, const ReplacementLimits& limits) {
    if (headSize < kPNGHeaderEnd || bigEndian32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return "its PNG header is incomplete or damaged";
    }
    const std::uint32_t width = bigEndian32(head + 16);
    const std::uint32_t height = bigEndian32(head + 20);
    if (width == 0 || height == 0 || width > limits.maxEdge || height > limits.maxEdge) {
        return describe("it states %u x %u pixels, outside 1 to ", width, height) + largestEdge(limits);
    }
    if (auto refusal = uploadRefusal(std::uint64_t{height} * alignUp(std::uint64_t{width} * 4, kRowAlignment),
                                     limits.maxUploadSize);
        !refusal.empty()) {
        return refusal;
    }
    // Decoding holds the whole image at its own depth before it converts it, which for 16-bit
    // samples is more than the upload.
    const std::uint64_t held =
        std::uint64_t{width} * height * pngHeldPixelBytes(head[kPNGBitDepth], head[kPNGColourType]);
    if (held > limits.maxUploadSize) {
        return describe("decoding it holds %llu bytes, beyond the limit of %llu", static_cast<unsigned long long>(held),
                        static_cast<unsigned long long>(limits.maxUploadSize));
    }
    return {};
}

std::optional<DecodedReplacement> decodePNG(const std::uint8_t* bytes, std::size_t size,
                                            const ReplacementLimits& limits, std::string& refusal) {
    refusal = pngHeadRefusal(bytes, size, limits);
    // The chunks' lengths are checked before stb allocates for them.
    if (refusal.empty() && (size > static_cast<std::size_t>(INT32_MAX) || !pngChunksFitFile(bytes, size))) {
        refusal = "its PNG chunks reach past the end of the file";
    }
    if (!refusal.empty()) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels{
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4), stbi_image_free};
    if (!pixels) {
        refusal = describe("its PNG data cannot be decoded (%s)", stbi_failure_reason());
        return std::nullopt;
    }
    return makeRGBA32(pixels.get(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                      static_cast<std::uint32_t>(width) * 4);
}

bool startsWith(const std::uint8_t* bytes, std::size_t size, const char (&magic)[5]) {
    return size >= 4 && std::memcmp(bytes, magic, 4) == 0;
}

constexpr char kDDSMagic[5] = "DDS ";
constexpr char kPNGMagic[5] = "\x89PNG";
constexpr const char* kUnknownKind = "it is neither a DDS nor a PNG file";

}  // namespace

std::string replacementEdgeRefusal(std::uint32_t width, std::uint32_t height, const ReplacementLimits& limits) {
    if (width <= limits.maxEdge && height <= limits.maxEdge) {
        return {};
    }
    return describe("it states %u x %u texels, beyond ", width, height) + largestEdge(limits);
}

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

std::string replacementHeadRefusal(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                                   const ReplacementLimits& limits) {
    if (startsWith(head, headSize, kDDSMagic)) {
        DDSPlan plan;
        return ddsRefusal(head, headSize, fileSize, limits, plan);
    }
    if (startsWith(head, headSize, kPNGMagic)) {
        return pngHeadRefusal(head, headSize, limits);
    }
    return kUnknownKind;
}

std::uint64_t replacementHeadUploadSize(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                                        const ReplacementLimits& limits) {
    if (!replacementHeadRefusal(head, headSize, fileSize, limits).empty()) {
        return 0;
    }
    if (startsWith(head, headSize, kDDSMagic)) {
        DDSPlan plan;
        planDDS(head, headSize, limits, plan);
        return plan.uploadSize;
    }
    return std::uint64_t{bigEndian32(head + 20)} * alignUp(std::uint64_t{bigEndian32(head + 16)} * 4, kRowAlignment);
}

std::optional<DecodedReplacement> decodeReplacementImage(const std::uint8_t* bytes, std::size_t size,
                                                         const ReplacementLimits& limits, std::string* refusal) {
    std::string why = kUnknownKind;
    std::optional<DecodedReplacement> image;
    if (startsWith(bytes, size, kDDSMagic)) {
        image = decodeDDS(bytes, size, limits, why);
    } else if (startsWith(bytes, size, kPNGMagic)) {
        image = decodePNG(bytes, size, limits, why);
    }
    if (!image && refusal != nullptr) {
        *refusal = std::move(why);
    }
    return image;
}

}  // namespace Prism
