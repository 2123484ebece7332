#pragma once
// The game's resource container, a 16-byte header then stored or LZSS-compressed data, as its
// images lie in the cartridge. The one reader of the container for the localized pictures and the
// rebuilt wide backgrounds.

#include <cstdint>
#include <span>
#include <vector>

namespace velm::localization {

// 16 bytes at the resource's cartridge offset, each field a big-endian u32.
struct GameResourceHeader {
    static constexpr std::uint32_t kSize = 16;
    static constexpr std::uint32_t kStored = 0;
    static constexpr std::uint32_t kLzss = 1;
    static constexpr std::uint32_t kMaxUnpackedSize = 0x100000;

    std::uint32_t kind = 0;
    std::uint32_t reserved = 0;
    std::uint32_t packed_length = 0;
    std::uint32_t unpacked_size = 0;
};

inline constexpr std::uint32_t kLzssWindowSize = 1024;
inline constexpr std::uint32_t kLzssWindowStart = 0x3BE;

// Decodes packed into exactly unpacked_size bytes at most; throws "Texture compressed bounds" for
// a reference cut off by the end of the data and "Texture resource length" for output beyond the
// unpacked size. Stops early when the data ends.
std::vector<std::uint8_t> lzss_decode(std::span<const std::uint8_t> packed, std::uint32_t unpacked_size);

// The unpacked image resource at a cartridge offset; throws a runtime error naming the fault.
std::vector<std::uint8_t> native_read_texture_resource(std::span<const std::uint8_t> cartridge, std::uint32_t offset);

}  // namespace velm::localization
