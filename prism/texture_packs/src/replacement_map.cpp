#include "prism/packs/replacement_map.h"

namespace Prism {

std::string ReplacementMap::keyOf(std::uint32_t source, const std::string& path) {
    return std::to_string(source) + '\0' + path;
}

ReplacementTextureRef ReplacementMap::add(ReplacementTextureRef texture, std::uint32_t source, const std::string& path,
                                          bool evictable, std::vector<ReplacementTextureRef>& evicted) {
    const auto [it, inserted] = loaded_.try_emplace(keyOf(source, path));
    if (!inserted) {
        evicted.push_back(texture);
        return it->second.texture;
    }
    Entry& entry = it->second;
    entry.source = source;
    entry.path = path;
    entry.texture = texture;
    entry.evictable = evictable;
    if (evictable) {
        lru_.push_front(texture.texture);
        entry.lruPosition = lru_.begin();
        entry.inLru = true;
        entryByTexture_[texture.texture] = &entry;
        totalMemory += texture.memorySize;
    }
    return texture;
}

const void* ReplacementMap::get(std::uint32_t source, const std::string& path) const {
    const auto it = loaded_.find(keyOf(source, path));
    return it == loaded_.end() ? nullptr : it->second.texture.texture;
}

void ReplacementMap::reference(const void* texture) {
    const auto it = entryByTexture_.find(texture);
    if (it == entryByTexture_.end()) {
        return;
    }
    Entry& entry = *it->second;
    if (entry.references++ == 0) {
        lru_.erase(entry.lruPosition);
        entry.inLru = false;
        memoryInUse += entry.texture.memorySize;
    }
}

void ReplacementMap::release(const void* texture) {
    const auto it = entryByTexture_.find(texture);
    if (it == entryByTexture_.end() || it->second->references == 0) {
        return;
    }
    Entry& entry = *it->second;
    if (--entry.references == 0) {
        lru_.push_front(texture);
        entry.lruPosition = lru_.begin();
        entry.inLru = true;
        memoryInUse -= entry.texture.memorySize;
    }
}

void ReplacementMap::evictToBudget(std::vector<ReplacementTextureRef>& evicted,
                                   std::vector<std::pair<std::uint32_t, std::string>>& evictedPaths) {
    while (memoryBudget < totalMemory && !lru_.empty()) {
        const void* texture = lru_.back();
        lru_.pop_back();
        Entry* entry = entryByTexture_.at(texture);
        evicted.push_back(entry->texture);
        evictedPaths.emplace_back(entry->source, entry->path);
        totalMemory -= entry->texture.memorySize;
        entryByTexture_.erase(texture);
        loaded_.erase(keyOf(entry->source, entry->path));
    }
}

void ReplacementMap::clear(std::vector<ReplacementTextureRef>& evicted) {
    for (const auto& [key, entry] : loaded_) {
        evicted.push_back(entry.texture);
    }
    loaded_.clear();
    entryByTexture_.clear();
    lru_.clear();
    memoryInUse = 0;
    totalMemory = 0;
}

}  // namespace Prism
