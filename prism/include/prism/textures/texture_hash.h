#pragma once
// The identity of a texture: XXH3-64 over the texture-memory bytes a tile reads, its palette
// entries and its geometry. Older texture packs were hashed with older rules, so each rule set
// stays available by its version number.

#include <cstdint>
#include <string_view>

#include "prism/draw_call.h"
#include "prism/load_operation.h"

namespace Prism {

constexpr std::uint32_t kCurrentTextureHashVersion = 5;
constexpr std::uint32_t kTextureHashVersionCount = 6;

// `tlut` 0 means the texels are direct colours; any other value makes them palette indices.
// Height must be at least 1.
std::uint64_t hashTMEM(const Tmem& tmem, const TileDescriptor& tile, std::uint16_t width, std::uint16_t height,
                       std::uint32_t tlut, std::uint32_t version);

// Key of one replacement file: the source index as 4 little-endian bytes, then the path bytes.
std::uint64_t hashReplacementKey(std::uint32_t sourceIndex, std::string_view relativePath);

}  // namespace Prism
