#include "prism/background.h"

#include "prism/state.h"

namespace Prism {

bool drawBackgroundFastPath(State& state, const Background& bg, const BackgroundFastPath& path) {
    if (!state.enhancement().framebufferFastPath) {
        return false;
    }
    RDP& rdp = state.rdp();
    rdp.setTileSize(kBackgroundDrawTile, path.uls, path.ult, path.lrs, path.lrt);
    std::uint64_t replacement = 0;
    const bool replaced = rdp.tileLoadHasReplacement(kBackgroundLoadTile, path.uls, path.ult, path.lrs, path.lrt,
                                                     bg.imageFmt, bg.imageSiz, bg.imageLoad, bg.imagePal, replacement);
    const bool inFramebuffer =
        !replaced && rdp.tileLoadFromFramebuffer(kBackgroundLoadTile, path.uls, path.ult, path.lrs, path.lrt);
    const std::uint64_t texture = replaced ? replacement : 0;
    state.beginFastPathGroup(texture);
    if (!replaced && !inFramebuffer) {
        return false;
    }
    rdp.setTileTexture(kBackgroundDrawTile, texture);
    rdp.loadTile(kBackgroundLoadTile, path.uls, path.ult, path.lrs, path.lrt);
    rdp.texRect(path.ulx, path.uly, path.lrx, path.lry, kBackgroundDrawTile, path.s, path.t, path.dsdx, path.dtdy,
                false);
    rdp.clearTileTexture(kBackgroundDrawTile);
    return true;
}

}  // namespace Prism
