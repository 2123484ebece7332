#include "prism/render/texture_groups.h"

#include <algorithm>

#include "prism/shaders/raster_shaders.h"

namespace Prism {

namespace {

bool holds(const std::vector<std::uint32_t>& slots, std::uint32_t slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

}  // namespace

void TextureGroups::build(const std::vector<RendererDraw>& draws, const std::vector<RenderIndices>& indices,
                          const std::vector<bool>& sampled, std::vector<GPUTile>& gpuTiles) {
    // The runs' vectors keep their capacity from frame to frame.
    std::size_t used = 1;
    for (std::vector<std::uint32_t>& group : groups_) {
        group.clear();
    }
    if (groups_.empty()) {
        groups_.emplace_back();
    }
    drawGroup_.assign(draws.size(), 0);
    const std::size_t count = std::min(draws.size(), indices.size());
    for (std::size_t d = 0; d < count; ++d) {
        const std::size_t first = std::min<std::size_t>(indices[d].rdpTileIndex, gpuTiles.size());
        const std::size_t last = std::min<std::size_t>(first + indices[d].rdpTileCount, gpuTiles.size());
        const auto samples = [&](std::size_t t) { return t < sampled.size() && sampled[t]; };
        fresh_.clear();
        for (std::size_t t = first; t < last; ++t) {
            const std::uint32_t slot = gpuTiles[t].textureIndex;
            if (samples(t) && !holds(groups_[used - 1], slot) && !holds(fresh_, slot)) {
                fresh_.push_back(slot);
            }
        }
        if (groups_[used - 1].size() + fresh_.size() > kBoundedTextureSlots) {
            used += 1;
            if (groups_.size() < used) {
                groups_.emplace_back();
            }
        }
        std::vector<std::uint32_t>& group = groups_[used - 1];
        drawGroup_[d] = static_cast<std::uint32_t>(used - 1);
        for (std::size_t t = first; t < last; ++t) {
            if (!samples(t)) {
                gpuTiles[t].textureIndex = 0;
                continue;
            }
            const std::uint32_t slot = gpuTiles[t].textureIndex;
            auto place = std::find(group.begin(), group.end(), slot);
            if (place == group.end()) {
                place = group.insert(group.end(), slot);
            }
            gpuTiles[t].textureIndex = static_cast<std::uint32_t>(place - group.begin());
        }
    }
    groups_.resize(used);
}

}  // namespace Prism
