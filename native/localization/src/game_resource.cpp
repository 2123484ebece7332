#include "localization/game_resource.h"

#include <array>
#include <stdexcept>

namespace velm::localization {

namespace game_resource {

std::uint32_t be32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

constexpr std::uint32_t kReferenceBase = 3;

class Output {
public:
    explicit Output(std::uint32_t size) : size_(size) { bytes_.reserve(size); }
    bool full() const { return bytes_.size() == size_; }
    void put(std::uint8_t byte) {
        if (full())
            throw std::runtime_error("Texture resource length");
        bytes_.push_back(byte);
        window_[position_] = byte;
        position_ = (position_ + 1) % kLzssWindowSize;
    }
    std::uint8_t window(std::uint32_t p) const { return window_[p % kLzssWindowSize]; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::uint32_t size_;
    std::vector<std::uint8_t> bytes_;
    std::array<std::uint8_t, kLzssWindowSize> window_{};
    std::uint32_t position_ = kLzssWindowStart;
};

}  // namespace game_resource

std::vector<std::uint8_t> lzss_decode(std::span<const std::uint8_t> packed, std::uint32_t unpacked_size) {
    game_resource::Output out(unpacked_size);
    std::size_t in = 0;
    while (in < packed.size() && !out.full()) {
        const std::uint8_t flags = packed[in++];
        for (int item = 0; item < 8 && in < packed.size() && !out.full(); ++item) {
            if ((flags >> item) & 1) {
                out.put(packed[in++]);
                continue;
            }
            if (in + 1 >= packed.size())
                throw std::runtime_error("Texture compressed bounds");
            const std::uint8_t b0 = packed[in];
            const std::uint8_t b1 = packed[in + 1];
            in += 2;
            const std::uint32_t position = b0 | (b1 & 0xC0u) << 2;
            const std::uint32_t length = (b1 & 0x3Fu) + game_resource::kReferenceBase;
            // A reference may read bytes it has just written: each byte enters the window as it is output.
            for (std::uint32_t j = 0; j < length; ++j)
                out.put(out.window(position + j));
        }
    }
    return out.take();
}

std::vector<std::uint8_t> native_read_texture_resource(std::span<const std::uint8_t> cartridge, std::uint32_t offset) {
    using game_resource::be32;
    if (std::uint64_t{offset} + GameResourceHeader::kSize > cartridge.size()) {
        throw std::runtime_error("Texture ROM bounds");
    }
    const GameResourceHeader header{be32(cartridge, offset), be32(cartridge, offset + 4ull),
                                    be32(cartridge, offset + 8ull), be32(cartridge, offset + 12ull)};
    if (header.kind > GameResourceHeader::kLzss || header.reserved != 0 || header.unpacked_size == 0 ||
        header.unpacked_size > GameResourceHeader::kMaxUnpackedSize) {
        throw std::runtime_error("Texture resource header");
    }
    const std::uint64_t data = std::uint64_t{offset} + GameResourceHeader::kSize;
    if (data + header.packed_length > cartridge.size())
        throw std::runtime_error("Texture resource header");
    const auto packed = cartridge.subspan(data, header.packed_length);
    std::vector<std::uint8_t> out;
    if (header.kind == GameResourceHeader::kLzss) {
        out = lzss_decode(packed, header.unpacked_size);
    } else {
        if (packed.size() > header.unpacked_size)
            throw std::runtime_error("Texture resource length");
        out.assign(packed.begin(), packed.end());
    }
    if (out.size() != header.unpacked_size || out.size() < 16 || out[0] != 'B' || out[1] != 'M' || out[2] != 'P') {
        throw std::runtime_error("Texture BMP header");
    }
    return out;
}

}  // namespace velm::localization
