#pragma once
// Where a texture-memory load reads in RDRAM and writes in TMEM, worked out the same way when the
// load is recorded, replayed, or asked about by the background fast path.

#include "prism/draw_call.h"
#include "prism/load_operation.h"

#include <cstdint>

namespace Prism {

class RDP;
class State;

struct LoadGeometry {
    bool rgba32 = false;
    std::uint32_t addressMask = 0xFFF;  // TMEM byte addresses wrap here
    std::uint32_t tmemStart = 0;
    std::uint32_t rowBytes = 0;  // of the texture image in RDRAM
    std::int64_t source = 0;
    std::int64_t end = 0;      // of the range compared with the framebuffers
    std::int64_t readEnd = 0;  // of the bytes the load reads
    std::int32_t rows = 0;
    std::uint32_t units = 0;  // 64-bit words (tile, block) or palette entries per row
};

inline LoadGeometry commonGeometry(const TileDescriptor& tile, const ImageRecord& image) {
    LoadGeometry g;
    g.rgba32 = tile.siz == 3 && tile.fmt == 0;
    g.addressMask = g.rgba32 ? 0x7FF : 0xFFF;
    g.tmemStart = (tile.tmem * 8u) & g.addressMask;
    g.rowBytes = (static_cast<std::uint32_t>(image.width) << image.siz) >> 1;
    return g;
}

// Tile and palette loads read a rectangle of the image given in 10.2 coordinates.
inline LoadGeometry rectangleGeometry(const TileDescriptor& tile, const ImageRecord& image, bool palette) {
    LoadGeometry g = commonGeometry(tile, image);
    const std::int32_t s0 = tile.uls >> 2, t0 = tile.ult >> 2, s1 = tile.lrs >> 2, t1 = tile.lrt >> 2;
    g.source = static_cast<std::int64_t>(image.address) + static_cast<std::int64_t>(t0) * g.rowBytes +
               ((static_cast<std::int64_t>(s0) << image.siz) >> 1);
    g.rows = t1 - t0 + 1;
    g.units = palette ? static_cast<std::uint32_t>(s1 - s0 + 1)
                      : static_cast<std::uint32_t>(((s1 - s0) >> (4 - tile.siz)) + 1);
    g.end = g.source + static_cast<std::int64_t>(g.rows - 1) * g.rowBytes + static_cast<std::int64_t>(g.units) * 8;
    g.readEnd = palette ? g.end - static_cast<std::int64_t>(g.units) * 6 : g.end;
    return g;
}

inline LoadGeometry blockGeometry(const TileDescriptor& tile, const ImageRecord& image) {
    LoadGeometry g = commonGeometry(tile, image);
    g.source = static_cast<std::int64_t>(image.address) + static_cast<std::int64_t>(tile.ult) * g.rowBytes +
               ((static_cast<std::int64_t>(tile.uls) << image.siz) >> 1);
    g.rows = 1;
    g.units = static_cast<std::uint32_t>(((tile.lrs - tile.uls) >> (4 - tile.siz)) + 1);
    g.end = g.source + static_cast<std::int64_t>(g.units) * 8;
    g.readEnd = g.end;
    return g;
}

// The framebuffer side of a load being recorded: the TMEM span it overwrites and, when it reads a
// framebuffer, where that span now comes from.
void recordFramebufferSource(RDP& rdp, State& state, LoadType type, const TileDescriptor& tile,
                             const LoadGeometry& geometry);

}  // namespace Prism
