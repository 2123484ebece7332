#include "prism/textures/tile_texture_uploads.h"

namespace Prism {

void TileTextureUploads::upload(const TextureTile& tile, const Tmem& tmem, std::uint64_t frame) {
    if (!uploaded_.insert(tile.hash).second) {
        return;
    }
    // The cache decodes the tile out of texture memory into the texture the raster shaders sample.
    queued_ = true;
    cache_.queueGPUUpload(tile.hash, frame, tmem.data(), TextureCache::kTmemBytes, tile.sampledWidth,
                          tile.sampledHeight, tile.tlutMode, tile.tile, true);
}

void TileTextureUploads::waitForQueued() {
    if (queued_) {
        cache_.waitForUploads();
        queued_ = false;
    }
}

void TileTextureUploads::evict(std::uint64_t frame) {
    evicted_.clear();
    if (!cache_.evict(frame, evicted_)) {
        return;
    }
    for (const std::uint64_t hash : evicted_) {
        uploaded_.erase(hash);
    }
}

}  // namespace Prism
