#include "prism/render/draw_texture_pairs.h"

namespace Prism {

void DrawTexturePairs::build(const std::vector<RenderIndices>& indices, const std::vector<bool>& sampled,
                             const std::vector<GPUTile>& gpuTiles) {
    pairs_.clear();
    pairIndex_.clear();
    drawPair_.assign(indices.size(), 0);
    const auto textureOf = [&](std::size_t tile) {
        return tile < gpuTiles.size() && tile < sampled.size() && sampled[tile] ? gpuTiles[tile].textureIndex
                                                                                : kNoTexture;
    };
    std::uint32_t current = 0;
    for (std::size_t d = 0; d < indices.size(); ++d) {
        const RenderIndices& draw = indices[d];
        if (draw.rdpTileCount != 0) {
            const std::size_t first = draw.rdpTileIndex;
            const Pair pair{textureOf(first), textureOf(first + (draw.rdpTileCount > 1 ? 1 : 0))};
            const std::uint64_t key = std::uint64_t(pair[0]) << 32 | pair[1];
            const auto [place, added] = pairIndex_.try_emplace(key, static_cast<std::uint32_t>(pairs_.size()));
            if (added) {
                pairs_.push_back(pair);
            }
            current = place->second;
        }
        drawPair_[d] = current;
    }
    if (pairs_.empty()) {
        pairs_.push_back({kNoTexture, kNoTexture});
    }
}

}  // namespace Prism
