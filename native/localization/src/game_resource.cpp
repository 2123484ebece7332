#include "localization/game_resource.h"

#include <stdexcept>

namespace velm::localization {

namespace game_resource {

constexpr formats::game_resource::Faults kTextureFaults{"Texture ROM bounds", "Texture resource header",
                                                        "Texture compressed bounds", "Texture resource length"};

}  // namespace game_resource

std::vector<std::uint8_t> lzss_decode(std::span<const std::uint8_t> packed, std::uint32_t unpacked_size) {
    return formats::game_resource::lzss_decode<std::runtime_error>(packed, unpacked_size,
                                                                   game_resource::kTextureFaults);
}

std::vector<std::uint8_t> native_read_texture_resource(std::span<const std::uint8_t> cartridge, std::uint32_t offset) {
    std::vector<std::uint8_t> out =
        formats::game_resource::read<std::runtime_error>(cartridge, offset, game_resource::kTextureFaults);
    if (out.size() != formats::game_resource::be32(cartridge, offset + 12ull) || out.size() < 16 || out[0] != 'B' ||
        out[1] != 'M' || out[2] != 'P') {
        throw std::runtime_error("Texture BMP header");
    }
    return out;
}

}  // namespace velm::localization
