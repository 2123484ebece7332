// The sets of the frame's texture pairs, kept from frame to frame so that a frame drawing what the
// last one drew writes no descriptor.

#include "prism/render/framebuffer_renderer.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_shaders.h"

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;

std::uint64_t keyOf(const DrawTexturePairs::Pair& pair) { return std::uint64_t(pair[0]) << 32 | pair[1]; }

}  // namespace

bool FramebufferRenderer::placedThisFrame(std::uint32_t slot) const {
    for (const TexturePlacement& placement : placements_) {
        if (placement.index == slot) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<DescriptorSetBuilder> FramebufferRenderer::createPairSet() {
    if (!boundedTextures_) {
        return std::make_unique<TextureArraySet>(device_, 2);
    }
    // Every place of a fixed array must hold a texture, though only the first two are sampled.
    auto set = std::make_unique<BoundedTextureArraySet>(device_);
    for (std::uint32_t place = 2; place < kBoundedTextureSlots; ++place) {
        set->set()->setTexture(place, emptyTexture_.get(), Layout::SHADER_READ);
    }
    return set;
}

void FramebufferRenderer::assignPairSets() {
    const std::vector<DrawTexturePairs::Pair>& pairs = texturePairs_.pairs();
    constexpr std::uint32_t kUnassigned = UINT32_MAX;
    frameSets_.assign(pairs.size(), kUnassigned);
    setTaken_.assign(pairSets_.size(), false);
    // A pair drawn before keeps its set.
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const auto held = setOfPair_.find(keyOf(pairs[p]));
        if (held != setOfPair_.end()) {
            frameSets_[p] = held->second;
            setTaken_[held->second] = true;
        }
    }
    // The others take a set no pair of this frame holds, or a new one: there are never more sets
    // than the most pairs one frame has drawn.
    std::size_t free = 0;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        if (frameSets_[p] != kUnassigned) {
            continue;
        }
        while (free < pairSets_.size() && setTaken_[free]) {
            ++free;
        }
        if (free == pairSets_.size()) {
            pairSets_.push_back({createPairSet()});
            setTaken_.push_back(false);
        }
        PairSet& set = pairSets_[free];
        const auto held = setOfPair_.find(keyOf(set.pair));
        if (held != setOfPair_.end() && held->second == free) {
            setOfPair_.erase(held);
        }
        set.pair = pairs[p];
        setOfPair_[keyOf(set.pair)] = static_cast<std::uint32_t>(free);
        frameSets_[p] = static_cast<std::uint32_t>(free);
        setTaken_[free] = true;
    }
}

void FramebufferRenderer::writeTexturePairSets() {
    createEmptyTexture(device_);
    assignPairSets();
    placesWritten_ = 0;
    for (const std::uint32_t s : frameSets_) {
        PairSet& set = pairSets_[s];
        for (std::uint32_t place = 0; place < 2; ++place) {
            const std::uint32_t index = set.pair[place];
            const bool none = index == DrawTexturePairs::kNoTexture;
            const rhi::RenderTexture* texture = none ? nullptr : textureOfSlot(index);
            if (texture == nullptr) {
                texture = emptyTexture_.get();
            }
            const std::uint32_t version =
                !none && index < textureMap_.versions.size() ? textureMap_.versions[index] : 0;
            if (texture == set.written[place] && version == set.versions[place] && (none || !placedThisFrame(index))) {
                continue;
            }
            set.set->set()->setTexture(place, texture, Layout::SHADER_READ);
            set.written[place] = texture;
            set.versions[place] = version;
            placesWritten_ += 1;
        }
    }
}

rhi::RenderDescriptorSet* FramebufferRenderer::textureSetOf(std::uint32_t drawIndex) const {
    const std::uint32_t pair = texturePairs_.pairOf(drawIndex);
    return pairSets_[frameSets_[pair < frameSets_.size() ? pair : 0]].set->set();
}

}  // namespace Prism
