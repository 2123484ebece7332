#pragma once
// The textures the display lists' tiles load, each handed to the texture cache once. At the end of
// every frame the cache evicts what has gone unused for long, and a texture it evicted is handed
// to it again when a tile loads it again, so a session of any number of textures holds only those
// of the last frames.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "prism/draw_call.h"
#include "prism/load_operation.h"
#include "prism/textures/texture_cache.h"

namespace Prism {

class TileTextureUploads {
public:
    explicit TileTextureUploads(TextureCache& cache) : cache_(cache) {}

    // Queues the tile's texture out of texture memory unless the cache has it or has it queued.
    void upload(const TextureTile& tile, const Tmem& tmem, std::uint64_t frame);
    // Before the workload that may sample what was queued is handed on.
    void waitForQueued();
    // At the end of the frame.
    void evict(std::uint64_t frame);

    std::size_t knownCount() const { return uploaded_.size(); }

private:
    TextureCache& cache_;
    std::unordered_set<std::uint64_t> uploaded_;
    std::vector<std::uint64_t> evicted_;
    bool queued_ = false;
};

}  // namespace Prism
