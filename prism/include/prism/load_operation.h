#pragma once
// A texture-memory load as the RDP recorded it: replayed at full sync, so TMEM at each draw holds
// exactly the loads that preceded it.

#include "prism/draw_call.h"

#include <array>
#include <cstdint>

namespace Prism {

struct ImageRecord {
    std::uint32_t address = 0;
    std::uint8_t fmt = 0;
    std::uint8_t siz = 0;
    std::uint16_t width = 0;
    bool operator==(const ImageRecord&) const = default;
};

enum class LoadType : std::uint32_t { Tile = 0, Block = 1, TLUT = 2 };

struct LoadOperation {
    LoadType type = LoadType::Tile;
    TileDescriptor tile;  // after the load set its size fields
    ImageRecord texture;  // the texture image at the time of the load
    std::uint8_t tileIndex = 0;
    std::uint16_t uls = 0;
    std::uint16_t ult = 0;
    std::uint16_t lrs = 0;
    std::uint16_t lrt = 0;  // dxt for a block load
};

// The console's 4 KiB texture memory, bytes in the console's order.
using Tmem = std::array<std::uint8_t, 4096>;

}  // namespace Prism
