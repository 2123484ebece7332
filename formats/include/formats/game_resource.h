#pragma once
// The game's resource container as its images and models lie in the cartridge: a 16-byte header of
// big-endian words, then stored or LZSS-compressed data. One decoder for every reader; each reader
// names its faults in its own words and checks the unpacked signature it expects.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace formats::game_resource {

struct Header {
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
inline constexpr std::uint32_t kLzssReferenceBase = 3;

// What a reader calls each fault.
struct Faults {
    const char* rom_bounds;         // the header runs past the cartridge
    const char* header;             // a bad header, or data past the cartridge
    const char* compressed_bounds;  // a reference cut off by the end of the packed data
    const char* length;             // output beyond the unpacked size
};

inline std::uint32_t be32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// The decoder's output: every byte also enters the window at the write position.
template <typename Error>
class LzssOutput {
public:
    LzssOutput(std::uint32_t size, const Faults& faults) : size_(size), faults_(faults) { bytes_.reserve(size); }
    bool full() const { return bytes_.size() == size_; }
    void put(std::uint8_t byte) {
        if (full())
            throw Error(faults_.length);
        bytes_.push_back(byte);
        window_[position_] = byte;
        position_ = (position_ + 1) % kLzssWindowSize;
    }
    std::uint8_t window(std::uint32_t p) const { return window_[p % kLzssWindowSize]; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::uint32_t size_;
    const Faults& faults_;
    std::vector<std::uint8_t> bytes_;
    std::array<std::uint8_t, kLzssWindowSize> window_{};
    std::uint32_t position_ = kLzssWindowStart;
};

// At most unpacked_size bytes; stops early when the data ends, also inside a group.
template <typename Error>
std::vector<std::uint8_t> lzss_decode(std::span<const std::uint8_t> packed, std::uint32_t unpacked_size,
                                      const Faults& faults) {
    LzssOutput<Error> out(unpacked_size, faults);
    std::size_t in = 0;
    while (in < packed.size() && !out.full()) {
        const std::uint8_t flags = packed[in++];
        for (int item = 0; item < 8 && in < packed.size() && !out.full(); ++item) {
            if ((flags >> item) & 1) {
                out.put(packed[in++]);
                continue;
            }
            if (in + 1 >= packed.size())
                throw Error(faults.compressed_bounds);
            const std::uint8_t b0 = packed[in];
            const std::uint8_t b1 = packed[in + 1];
            in += 2;
            const std::uint32_t position = b0 | (b1 & 0xC0u) << 2;
            const std::uint32_t length = (b1 & 0x3Fu) + kLzssReferenceBase;
            // A reference may read bytes it has just written: each byte enters the window as it is output.
            for (std::uint32_t j = 0; j < length; ++j)
                out.put(out.window(position + j));
        }
    }
    return out.take();
}

// The unpacked bytes of the resource at a cartridge offset, as long as the data gave them.
template <typename Error>
std::vector<std::uint8_t> read(std::span<const std::uint8_t> cartridge, std::uint32_t offset, const Faults& faults) {
    if (std::uint64_t{offset} + Header::kSize > cartridge.size())
        throw Error(faults.rom_bounds);
    const Header header{be32(cartridge, offset), be32(cartridge, offset + 4ull), be32(cartridge, offset + 8ull),
                        be32(cartridge, offset + 12ull)};
    if (header.kind > Header::kLzss || header.reserved != 0 || header.unpacked_size == 0 ||
        header.unpacked_size > Header::kMaxUnpackedSize) {
        throw Error(faults.header);
    }
    const std::uint64_t data = std::uint64_t{offset} + Header::kSize;
    if (data + header.packed_length > cartridge.size())
        throw Error(faults.header);
    const auto packed = cartridge.subspan(data, header.packed_length);
    if (header.kind == Header::kLzss)
        return lzss_decode<Error>(packed, header.unpacked_size, faults);
    if (packed.size() > header.unpacked_size)
        throw Error(faults.length);
    return {packed.begin(), packed.end()};
}

}  // namespace formats::game_resource
