#pragma once
// The textures the cache holds, one numbered slot each. Draw calls carry the slot number to the
// GPU, so the per-slot data lives in parallel arrays the renderer can upload as they stand.
// Every call is made with the texture cache's map lock held.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "prism/textures/cached_texture.h"

namespace Prism {

struct TextureUse {
    bool found = false;
    std::uint32_t slot = 0;
    std::array<float, 2> scale{1.0f, 1.0f};
    std::array<float, 3> dimensions{0.0f, 0.0f, 0.0f};
    bool hasReplacement = false;
    bool hasMipmaps = false;
    bool shiftHalf = false;
    bool forceNearest = false;
};

// What the renderer copies of the map once per workload, so that it can write its texture sets
// without holding the map lock while it records.
struct TextureMapSnapshot {
    std::vector<std::uint32_t> versions;
    std::vector<CachedTexture*> textures;
    std::vector<const CachedTexture*> textureReplacements;
    std::vector<std::uint32_t> freeSpaces;
    std::uint32_t globalVersion = 0;
    bool replacementsEnabled = true;
};

class TextureMap {
public:
    // Without `references` replacements are held without counted references.
    explicit TextureMap(ReplacementReferences* references = nullptr) : references_(references) {}
    TextureMap(const TextureMap&) = delete;
    TextureMap& operator=(const TextureMap&) = delete;

    void add(std::uint64_t hash, std::uint64_t creationFrame, std::unique_ptr<CachedTexture> texture);
    void replace(std::uint64_t hash, const CachedTexture* replacement, bool shiftHalf, bool forceNearest,
                 bool referenced);
    TextureUse useTexture(std::uint64_t hash, std::uint64_t frame);
    // Moves textures unused for long enough to the evicted list; true when any went.
    bool evict(std::uint64_t currentFrame, std::vector<std::uint64_t>& evictedHashes);
    void clearReplacements();

    // Hands the evicted textures to the caller, who frees them once no GPU work can sample them.
    std::vector<std::unique_ptr<CachedTexture>> takeEvicted() { return std::move(evictedTextures_); }
    std::size_t evictedCount() const { return evictedTextures_.size(); }
    // A texture the map never held (a replacement) freed with the evicted ones.
    void retire(std::unique_ptr<CachedTexture> texture) { evictedTextures_.push_back(std::move(texture)); }

    CachedTexture* texture(std::uint32_t slot) const {
        return slot < textures_.size() ? textures_[slot].get() : nullptr;
    }
    std::size_t slotCount() const { return textures_.size(); }
    std::uint64_t hashOf(std::uint32_t slot) const { return hashes_[slot]; }
    std::uint32_t version(std::uint32_t slot) const { return versions_[slot]; }
    std::uint32_t globalVersion() const { return globalVersion_; }
    const std::vector<std::array<float, 3>>& cachedTextureDimensions() const { return cachedTextureDimensions_; }
    const std::vector<std::array<float, 2>>& textureScales() const { return textureScales_; }
    void copyTo(TextureMapSnapshot& snapshot) const;

    // Read by the renderer without the map lock; only a keyboard shortcut flips it.
    bool replacementsEnabled = true;

private:
    using AccessList = std::list<std::pair<std::uint32_t, std::uint64_t>>;

    std::uint32_t takeSlot();
    void setBit(std::vector<std::uint32_t>& bits, std::uint32_t slot, bool value);
    static bool bit(const std::vector<std::uint32_t>& bits, std::uint32_t slot) {
        return (bits[slot / 32] >> (slot % 32)) & 1;
    }
    void dropReplacement(std::uint32_t slot);

    ReplacementReferences* references_;
    std::unordered_map<std::uint64_t, std::uint32_t> hashMap_;
    std::vector<std::unique_ptr<CachedTexture>> textures_;
    std::vector<std::array<float, 3>> cachedTextureDimensions_;
    std::vector<const CachedTexture*> textureReplacements_;
    std::vector<std::array<float, 3>> cachedReplacementDimensions_;
    std::vector<std::uint32_t> shiftHalfBits_;
    std::vector<std::uint32_t> forceNearestBits_;
    std::vector<std::uint32_t> referencedBits_;
    std::vector<std::array<float, 2>> textureScales_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> freeSpaces_;
    std::vector<std::uint32_t> versions_;
    std::vector<std::uint64_t> creationFrames_;
    std::uint32_t globalVersion_ = 0;
    AccessList accessList_;
    std::vector<AccessList::iterator> accessIterators_;
    std::vector<std::unique_ptr<CachedTexture>> evictedTextures_;
};

}  // namespace Prism
