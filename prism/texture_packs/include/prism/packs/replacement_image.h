#pragma once
// Replacement images decoded on the CPU into the bytes of one GPU upload: DDS files keep their
// levels and block compression, PNG files become one RGBA8 level. Every level starts at a multiple
// of 512 bytes and every row at a multiple of 256, so one copy per level reaches the GPU texture.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Prism {

struct DDSDescriptor {
    std::uint32_t format = 0;  // DXGI format number
    std::uint8_t type = 1;     // 0 one-, 1 two-, 2 three-dimensional, 3 cube map
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t depth = 1;
    std::uint32_t mipCount = 1;
    std::uint32_t arraySize = 1;
    std::uint32_t rowPitch = 0;
    std::uint32_t depthPitch = 0;
    std::uint32_t bitsPerBlock = 32;
    std::uint32_t blockWidth = 1;
    std::uint32_t blockHeight = 1;
    std::uint32_t headerSize = 128;
};

// One mip level inside the upload bytes, as the texture copy's placed footprint takes it.
struct ReplacementLevel {
    std::uint64_t offset = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t rowPitch = 0;  // bytes
    std::uint32_t rowWidth = 0;  // texels
};

struct DecodedReplacement {
    std::uint32_t format = 0;    // rhi format number
    std::uint8_t dimension = 1;  // 1 one-dimensional, 2 two-dimensional
    std::uint32_t width = 0;     // padded to whole blocks
    std::uint32_t height = 0;
    std::vector<ReplacementLevel> levels;
    std::vector<std::uint8_t> upload;  // memorySize is upload.size()
};

// Largest edge of a replacement image: the largest texture edge every Direct3D 12 device takes. A
// Vulkan device may take less (as little as 4096), so ReplacementLimits carries the device's.
inline constexpr std::uint32_t kMaxReplacementEdge = 16384;
// The most upload bytes one image may become, and the most a PNG's decoded image may hold at its
// own bit depth before it becomes RGBA8: the smallest replacement memory budget the renderer sets.
// An 8192 x 8192 RGBA8 image with all its levels fits; a 2-KiB PNG stating 16384 x 16384 pixels
// (1 GiB decoded, twice that while stb inflates it) does not, nor does a 16-bit RGBA PNG of 11584 x
// 11584 (512 MiB as RGBA8, but 1 GiB while decoded at 16 bits). Decoding a PNG holds about twice
// this bound at once: the inflated rows beside the image they are filtered into.
inline constexpr std::uint64_t kMaxDecodedReplacementSize = 512ull << 20;

// What one replacement image may be on the device it goes to.
struct ReplacementLimits {
    // Below kMaxReplacementEdge on a device whose largest texture is smaller.
    std::uint32_t maxEdge = kMaxReplacementEdge;
    std::uint64_t maxUploadSize = kMaxDecodedReplacementSize;
};

// Why an image of `width` x `height` texels cannot be a texture under `limits`, as a clause to
// follow "refused: "; empty when it can.
std::string replacementEdgeRefusal(std::uint32_t width, std::uint32_t height, const ReplacementLimits& limits);

// True on failure, as a header check reads: the bytes do not start with "DDS " and a whole header,
// or a legacy cube map lacks faces.
bool decodeDDSHeader(const std::uint8_t* bytes, std::size_t size, DDSDescriptor& descriptor);
std::uint32_t dxgiToRenderFormat(std::uint32_t dxgiFormat);

// The first bytes of a file that tell its kind and the size it states: "DDS ", the header and the
// extended header of a DDS file; the signature and the header chunk of a PNG file.
inline constexpr std::size_t kReplacementHeadSize = 148;

// Why a pack file is no replacement image, judged from its first min(fileSize,
// kReplacementHeadSize) bytes and its size alone, so that a file of another kind or one stating a
// size beyond the limits is refused before it is read or inflated whole. Empty when it may be.
std::string replacementHeadRefusal(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                                   const ReplacementLimits& limits = {});

// The upload bytes (the replacement memory) the image will take, from the same first bytes; 0 for
// a file replacementHeadRefusal refuses.
std::uint64_t replacementHeadUploadSize(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                                        const ReplacementLimits& limits = {});

// The image a pack file holds, or nothing for other kinds, undecodable PNG data, DDS files whose
// header, levels or dimensions do not fit the bytes, and three-dimensional, cube-map and array
// DDS files, which a replacement of a flat game texture cannot be. An image whose header states
// an edge or more upload bytes beyond `limits` is refused before it is decoded. When nothing comes
// back, `refusal` (when given) receives why, as a clause to follow "refused: ".
std::optional<DecodedReplacement> decodeReplacementImage(const std::uint8_t* bytes, std::size_t size,
                                                         const ReplacementLimits& limits = {},
                                                         std::string* refusal = nullptr);

// Whether the chunks of a PNG file (its bytes from the signature on) each fit inside the file, up
// to and with its "IEND" chunk. The decoder sizes its buffers by the lengths the chunks state, so
// a file whose chunk claims more than the file holds is refused before it is decoded.
bool pngChunksFitFile(const std::uint8_t* bytes, std::size_t size);

// The one-level RGBA8 upload of tightly packed pixels.
DecodedReplacement makeRGBA32(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                              std::uint32_t rowBytes);

}  // namespace Prism
