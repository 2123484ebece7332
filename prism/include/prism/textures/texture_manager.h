#pragma once
// Texture hashes of the tiles a workload samples, each distinct texture handed to the texture
// cache once, and, while a dump folder is chosen, each new texture written there for offline
// replacement work.

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "prism/load_operation.h"
#include "prism/textures/texture_upload_queue.h"

namespace Prism {

// What the manager reads of the display-list state: texture memory, the last load that started at
// each of its 512 64-bit words, and guest RAM as it lies in host memory.
struct TextureSource {
    const Tmem& tmem;
    const LoadOperation* loadTable;
    const std::uint8_t* rdram;
    std::uint32_t ramSize;
};

// The current-version tile hash; palette textures go through a per-thread memo of recent results.
std::uint64_t hashTMEMTile(const Tmem& tmem, const TileDescriptor& tile, std::uint16_t width, std::uint16_t height,
                           std::uint32_t tlut, std::uint32_t version);

class TextureManager {
public:
    std::uint64_t uploadTMEM(const TextureSource& source, const TileDescriptor& tile, TextureUploadQueue& cache,
                             std::uint64_t creationFrame, std::uint16_t offset, std::uint16_t size, std::uint16_t width,
                             std::uint16_t height, std::uint32_t tlut);
    std::uint64_t uploadTile(const TextureSource& source, const TileDescriptor& tile, TextureUploadQueue& cache,
                             std::uint64_t creationFrame, std::uint16_t width, std::uint16_t height,
                             std::uint32_t tlut);
    void uploadKnownHash(TextureUploadQueue& cache, std::uint64_t creationFrame, std::uint16_t width,
                         std::uint16_t height, std::uint64_t hash);
    // Hashes of textures the cache evicted: seen again, they are queued again.
    void removeHashes(const std::vector<std::uint64_t>& hashes);

    // An empty folder stops dumping; starting again dumps every texture afresh.
    void setDumpFolder(std::filesystem::path folder);
    const std::filesystem::path& dumpFolder() const { return dumpFolder_; }
    void dumpTexture(std::uint64_t hash, const TextureSource& source, const TileDescriptor& tile, std::uint16_t width,
                     std::uint16_t height, std::uint32_t tlut);

private:
    std::set<std::uint64_t> uploadedHashes_;
    std::set<std::uint64_t> dumpedHashes_;
    std::filesystem::path dumpFolder_;
};

}  // namespace Prism
