#pragma once
// The localized pictures' reader of the game's resource container (formats/game_resource.h): the
// image resources of the cartridge, with the faults named for the translated textures.

#include "formats/game_resource.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velm::localization {

// Decodes packed into exactly unpacked_size bytes at most; throws "Texture compressed bounds" for
// a reference cut off by the end of the data and "Texture resource length" for output beyond the
// unpacked size. Stops early when the data ends.
std::vector<std::uint8_t> lzss_decode(std::span<const std::uint8_t> packed, std::uint32_t unpacked_size);

// The unpacked image resource at a cartridge offset; throws a runtime error naming the fault.
std::vector<std::uint8_t> native_read_texture_resource(std::span<const std::uint8_t> cartridge, std::uint32_t offset);

}  // namespace velm::localization
