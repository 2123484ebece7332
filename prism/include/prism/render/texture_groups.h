#pragma once
// Without descriptor indexing the raster programs index a fixed array of kBoundedTextureSlots
// textures. The frame's draws are split into runs of consecutive draws that sample no more
// textures than that between them; each run is bound with an array of its own, and the texture
// index of each of its draws' tiles becomes the texture's place in that array. A draw call owns
// its tiles, so no tile is rewritten for two runs.

#include <cstdint>
#include <vector>

#include "prism/render/framebuffer_records.h"

namespace Prism {

class TextureGroups {
public:
    // `sampled` holds, per GPU tile, whether it samples a texture this frame; the texture indices
    // of the tiles are the cache's slots (or a framebuffer copy's index) before, the array places
    // after. A tile that samples nothing gets place 0, which every array has.
    void build(const std::vector<RendererDraw>& draws, const std::vector<RenderIndices>& indices,
               const std::vector<bool>& sampled, std::vector<GPUTile>& gpuTiles);

    // The slots of each run's array, in array order; there is always at least one run.
    const std::vector<std::vector<std::uint32_t>>& groups() const { return groups_; }
    // The run a draw record belongs to; draws that sample nothing belong to the run around them.
    std::uint32_t groupOf(std::uint32_t draw) const { return draw < drawGroup_.size() ? drawGroup_[draw] : 0; }

private:
    std::vector<std::vector<std::uint32_t>> groups_;
    std::vector<std::uint32_t> drawGroup_;
    std::vector<std::uint32_t> fresh_;  // the slots a draw adds to its run
};

}  // namespace Prism
