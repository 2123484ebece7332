#include "prism/draw_call_preset_key.h"

namespace Prism {

DrawCallPresetKey makeDrawCallPresetKey(const Workload& workload, const DrawCall& drawCall) {
    DrawCallPresetKey key{};
    // The key has room for eight tiles; a call with more is matched by its first eight.
    for (uint32_t i = 0; i < 8 && i < drawCall.tileCount; ++i) {
        const size_t index = size_t(drawCall.firstTile) + i;
        if (index >= workload.textureTiles.size()) {
            break;
        }
        const TextureTile& tile = workload.textureTiles[index];
        key[i] = tile.valid != 0 && tile.usesTileCopy == 0 ? tile.hash : 0;
    }
    key[8] = drawCall.combine;
    key[9] = (uint64_t(drawCall.otherModeHigh) << 32) | drawCall.otherModeLow;
    key[10] = drawCall.geometryMode;
    return key;
}

}  // namespace Prism
