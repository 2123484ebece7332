#pragma once
// Which replacement textures are loaded, how many slots reference each, and which to evict first
// when replacement memory exceeds the budget. Textures are the texture cache's GPU objects, held
// here only by pointer and size; evicted ones are handed back for the cache to free.

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace Prism {

struct ReplacementTextureRef {
    const void* texture = nullptr;
    std::uint64_t memorySize = 0;
};

class ReplacementMap {
public:
    // Registers a loaded texture under (source, path) and returns the texture that now stands
    // there. When the key already has one, that one is kept and `texture` goes to `evicted`, so no
    // slot ever refers to a texture that the map has forgotten.
    ReplacementTextureRef add(ReplacementTextureRef texture, std::uint32_t source, const std::string& path,
                              bool evictable, std::vector<ReplacementTextureRef>& evicted);
    const void* get(std::uint32_t source, const std::string& path) const;
    void reference(const void* texture);
    void release(const void* texture);
    // Evicts the textures released longest ago while totalMemory is above the budget; each
    // evicted path is returned with its source so that it can be streamed again.
    void evictToBudget(std::vector<ReplacementTextureRef>& evicted,
                       std::vector<std::pair<std::uint32_t, std::string>>& evictedPaths);
    void clear(std::vector<ReplacementTextureRef>& evicted);

    std::uint64_t memoryInUse = 0;
    std::uint64_t totalMemory = 0;
    std::uint64_t memoryBudget = 0;

private:
    struct Entry {
        std::uint32_t source = 0;
        std::string path;
        ReplacementTextureRef texture;
        std::uint32_t references = 0;
        bool evictable = false;
        std::list<const void*>::iterator lruPosition;
        bool inLru = false;
    };
    static std::string keyOf(std::uint32_t source, const std::string& path);

    std::unordered_map<std::string, Entry> loaded_;
    std::unordered_map<const void*, Entry*> entryByTexture_;
    std::list<const void*> lru_;  // most recently released first
};

}  // namespace Prism
