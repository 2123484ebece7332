#pragma once
// The texture-memory words a tile samples, as hashing its texture and looking up the framebuffer
// copy that may stand in for it both measure them.

#include "prism/draw_call.h"

#include <algorithm>
#include <cstdint>

namespace Prism {

struct TmemWords {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// From the tile's first word over its sampled rows; 32-bit and palette tiles address the lower
// half only. A span running past the end of the addressable words is taken as all of them.
inline TmemWords tileTmemWords(const TextureTile& t) {
    const TileDescriptor& d = t.tile;
    const bool rgba32 = d.siz == 3 && d.fmt == 0;
    const bool halved = rgba32 || t.tlutMode != 0;
    const std::uint32_t start = halved ? (d.tmem & 0xFF) : d.tmem;
    const std::uint32_t bytes =
        (t.sampledHeight - 1u) * d.line * 8u +
        ((static_cast<std::uint32_t>(t.sampledWidth) << std::min<std::uint32_t>(d.siz, 2)) >> 1);
    const std::uint32_t end = start + (bytes >> 3);
    const std::uint32_t limit = rgba32 ? 256 : 512;
    return end > limit ? TmemWords{0, limit} : TmemWords{start, end};
}

}  // namespace Prism
