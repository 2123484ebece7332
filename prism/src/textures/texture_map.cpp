#include "prism/textures/texture_map.h"

#include <algorithm>

namespace Prism {

std::uint32_t TextureMap::takeSlot() {
    if (!freeSpaces_.empty()) {
        const std::uint32_t slot = freeSpaces_.back();
        freeSpaces_.pop_back();
        return slot;
    }
    const auto slot = static_cast<std::uint32_t>(textures_.size());
    textures_.emplace_back();
    cachedTextureDimensions_.push_back({0.0f, 0.0f, 0.0f});
    textureReplacements_.push_back(nullptr);
    cachedReplacementDimensions_.push_back({0.0f, 0.0f, 0.0f});
    if (slot % 32 == 0) {
        shiftHalfBits_.push_back(0);
        forceNearestBits_.push_back(0);
        referencedBits_.push_back(0);
    }
    textureScales_.push_back({1.0f, 1.0f});
    hashes_.push_back(0);
    versions_.push_back(0);
    creationFrames_.push_back(0);
    accessIterators_.push_back(accessList_.end());
    return slot;
}

void TextureMap::setBit(std::vector<std::uint32_t>& bits, std::uint32_t slot, bool value) {
    const std::uint32_t mask = 1u << (slot % 32);
    bits[slot / 32] = value ? bits[slot / 32] | mask : bits[slot / 32] & ~mask;
}

void TextureMap::add(std::uint64_t hash, std::uint64_t creationFrame, std::unique_ptr<CachedTexture> texture) {
    const std::uint32_t slot = takeSlot();
    hashMap_[hash] = slot;
    cachedTextureDimensions_[slot] = {float(texture->width), float(texture->height), 1.0f};
    textures_[slot] = std::move(texture);
    textureReplacements_[slot] = nullptr;
    setBit(shiftHalfBits_, slot, false);
    setBit(forceNearestBits_, slot, false);
    setBit(referencedBits_, slot, false);
    textureScales_[slot] = {1.0f, 1.0f};
    hashes_[slot] = hash;
    versions_[slot] += 1;
    creationFrames_[slot] = creationFrame;
    globalVersion_ += 1;
    accessList_.emplace_front(slot, creationFrame);
    accessIterators_[slot] = accessList_.begin();
}

void TextureMap::replace(std::uint64_t hash, const CachedTexture* replacement, bool shiftHalf, bool forceNearest,
                         bool referenced) {
    const auto found = hashMap_.find(hash);
    if (found == hashMap_.end()) {
        return;
    }
    const std::uint32_t slot = found->second;
    setBit(shiftHalfBits_, slot, shiftHalf);
    setBit(forceNearestBits_, slot, forceNearest);
    if (textureReplacements_[slot] == replacement) {
        return;
    }
    dropReplacement(slot);
    textureReplacements_[slot] = replacement;
    setBit(referencedBits_, slot, referenced);
    const CachedTexture& texture = *textures_[slot];
    textureScales_[slot] = {float(replacement->width) / float(texture.width),
                            float(replacement->height) / float(texture.height)};
    cachedReplacementDimensions_[slot] = {float(replacement->width), float(replacement->height),
                                          float(replacement->mipmaps)};
    versions_[slot] += 1;
    globalVersion_ += 1;
    if (referenced && references_ != nullptr) {
        references_->reference(replacement);
    }
}

void TextureMap::dropReplacement(std::uint32_t slot) {
    if (textureReplacements_[slot] != nullptr && bit(referencedBits_, slot) && references_ != nullptr) {
        references_->release(textureReplacements_[slot]);
    }
}

TextureUse TextureMap::useTexture(std::uint64_t hash, std::uint64_t frame) {
    TextureUse use;
    const auto found = hashMap_.find(hash);
    if (found == hashMap_.end()) {
        return use;
    }
    const std::uint32_t slot = found->second;
    use.found = true;
    use.slot = slot;
    const CachedTexture* replacement = textureReplacements_[slot];
    if (replacementsEnabled && replacement != nullptr) {
        use.hasReplacement = true;
        use.scale = textureScales_[slot];
        use.dimensions = cachedReplacementDimensions_[slot];
        use.hasMipmaps = replacement->mipmaps > 1;
        use.shiftHalf = bit(shiftHalfBits_, slot);
        use.forceNearest = bit(forceNearestBits_, slot);
    } else {
        use.dimensions = cachedTextureDimensions_[slot];
    }
    if (accessIterators_[slot] != accessList_.end()) {
        accessList_.erase(accessIterators_[slot]);
    }
    accessList_.emplace_front(slot, frame);
    accessIterators_[slot] = accessList_.begin();
    return use;
}

bool TextureMap::evict(std::uint64_t currentFrame, std::vector<std::uint64_t>& evictedHashes) {
    evictedHashes.clear();
    auto entry = accessList_.end();
    while (entry != accessList_.begin()) {
        --entry;
        const auto [slot, lastUse] = *entry;
        const std::uint64_t age = lastUse - creationFrames_[slot];
        const std::uint64_t threshold = std::clamp<std::uint64_t>(age, 8, 128);
        if (currentFrame - lastUse < threshold) {
            if (currentFrame == lastUse) {
                break;
            }
            continue;
        }
        const std::uint64_t hash = hashes_[slot];
        evictedTextures_.push_back(std::move(textures_[slot]));
        textureScales_[slot] = {1.0f, 1.0f};
        hashes_[slot] = 0;
        creationFrames_[slot] = 0;
        freeSpaces_.push_back(slot);
        accessIterators_[slot] = accessList_.end();
        // The hash may since have been mapped to a newer slot; that mapping stays.
        const auto mapped = hashMap_.find(hash);
        if (mapped != hashMap_.end() && mapped->second == slot) {
            hashMap_.erase(mapped);
        }
        evictedHashes.push_back(hash);
        entry = accessList_.erase(entry);
        dropReplacement(slot);
        textureReplacements_[slot] = nullptr;
        setBit(shiftHalfBits_, slot, false);
        setBit(forceNearestBits_, slot, false);
        setBit(referencedBits_, slot, false);
    }
    return !evictedHashes.empty();
}

void TextureMap::clearReplacements() {
    for (std::uint32_t slot = 0; slot < textureReplacements_.size(); ++slot) {
        if (textureReplacements_[slot] != nullptr) {
            textureReplacements_[slot] = nullptr;
            setBit(shiftHalfBits_, slot, false);
            setBit(forceNearestBits_, slot, false);
            setBit(referencedBits_, slot, false);
            versions_[slot] += 1;
        }
    }
    globalVersion_ += 1;
}

void TextureMap::copyTo(TextureMapSnapshot& snapshot) const {
    snapshot.versions = versions_;
    snapshot.textures.resize(textures_.size());
    for (std::size_t slot = 0; slot < textures_.size(); ++slot) {
        snapshot.textures[slot] = textures_[slot].get();
    }
    snapshot.textureReplacements = textureReplacements_;
    snapshot.freeSpaces = freeSpaces_;
    snapshot.globalVersion = globalVersion_;
}

}  // namespace Prism
