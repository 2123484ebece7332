#pragma once
// The raster pixel program reads a draw's two tiles from places 0 and 1 of the texture set bound
// with it. Indices fixed when the program is compiled cost drivers that shade pixels as vectors
// far less per texel than one read from the draw, which they must dispatch on at every fetch. So
// each distinct pair of textures the frame's draws sample gets a set of its own, and consecutive
// draws of one pair bind it once.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "prism/render/framebuffer_records.h"

namespace Prism {

class DrawTexturePairs {
public:
    // A place whose tile samples nothing; the renderer fills it with its empty texture.
    static constexpr std::uint32_t kNoTexture = UINT32_MAX;
    using Pair = std::array<std::uint32_t, 2>;

    // `sampled` holds, per GPU tile, whether it samples a texture this frame; a tile's texture
    // index is the cache's slot or a framebuffer copy's index. A draw's second place is its second
    // tile, or its first again when it has one, as the vertex program hands them on. A draw
    // without tiles samples nothing and keeps the pair of the draw before it.
    void build(const std::vector<RenderIndices>& indices, const std::vector<bool>& sampled,
               const std::vector<GPUTile>& gpuTiles);

    // The frame's distinct pairs in order of first use; there is always at least one.
    const std::vector<Pair>& pairs() const { return pairs_; }
    std::uint32_t pairOf(std::uint32_t draw) const { return draw < drawPair_.size() ? drawPair_[draw] : 0; }

private:
    std::vector<Pair> pairs_{{kNoTexture, kNoTexture}};
    std::vector<std::uint32_t> drawPair_;
    std::unordered_map<std::uint64_t, std::uint32_t> pairIndex_;
};

}  // namespace Prism
