#include "prism/textures/texture_manager.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "platform/thread_scratch.h"
#include "prism/textures/texture_hash.h"

namespace Prism {
namespace {

constexpr std::uint32_t kMemoSets = 512;
constexpr std::uint32_t kMemoWays = 4;

using MemoKey = std::array<std::uint32_t, 9>;

struct MemoEntry {
    MemoKey key{};
    std::uint64_t fingerprint = 0;
    std::uint64_t result = 0;
    std::uint64_t stamp = 0;  // 0 while empty
    Tmem tmem{};
};

// Repeated palette textures cost one seeded pass over TMEM instead of a palette-usage scan.
struct TileHashMemo {
    std::array<MemoEntry, kMemoSets * kMemoWays> entries;
    std::uint64_t useCounter = 0;

    std::uint64_t hash(const Tmem& tmem, const TileDescriptor& tile, std::uint16_t width, std::uint16_t height,
                       std::uint32_t tlut) {
        const MemoKey key{width,    height,    tlut,        kCurrentTextureHashVersion, tile.line, tile.siz,
                          tile.fmt, tile.tmem, tile.palette};
        const std::uint64_t seed = XXH3_64bits(key.data(), sizeof key);
        const std::uint64_t fingerprint = XXH3_64bits_withSeed(tmem.data(), tmem.size(), seed);
        MemoEntry* set = &entries[(fingerprint & (kMemoSets - 1)) * kMemoWays];
        MemoEntry* victim = &set[0];
        for (std::uint32_t way = 0; way < kMemoWays; ++way) {
            MemoEntry& entry = set[way];
            if (entry.stamp != 0 && entry.fingerprint == fingerprint && entry.key == key && entry.tmem == tmem) {
                entry.stamp = ++useCounter;
                return entry.result;
            }
            if (entry.stamp < victim->stamp) {
                victim = &entry;
            }
        }
        victim->key = key;
        victim->fingerprint = fingerprint;
        victim->result = hashTMEM(tmem, tile, width, height, tlut, kCurrentTextureHashVersion);
        victim->tmem = tmem;
        victim->stamp = ++useCounter;
        return victim->result;
    }
};

TileHashMemo* threadMemo() {
    thread_local platform::ThreadScratch<std::unique_ptr<TileHashMemo>> memo;
    if (!*memo) {
        *memo = std::unique_ptr<TileHashMemo>(new (std::nothrow) TileHashMemo());
    }
    return memo->get();
}

}  // namespace

std::uint64_t hashTMEMTile(const Tmem& tmem, const TileDescriptor& tile, std::uint16_t width, std::uint16_t height,
                           std::uint32_t tlut, std::uint32_t version) {
    if (tlut != 0 && version == kCurrentTextureHashVersion) {
        if (TileHashMemo* memo = threadMemo()) {
            return memo->hash(tmem, tile, width, height, tlut);
        }
    }
    return hashTMEM(tmem, tile, width, height, tlut, version);
}

std::uint64_t TextureManager::uploadTMEM(const TextureSource& source, const TileDescriptor& tile,
                                         TextureUploadQueue& cache, std::uint64_t creationFrame, std::uint16_t offset,
                                         std::uint16_t size, std::uint16_t width, std::uint16_t height,
                                         std::uint32_t tlut) {
    // The range is part of the identity: equal bytes at another offset are another texture.
    const std::uint32_t begin = std::min<std::uint32_t>(offset, source.tmem.size());
    const std::uint32_t end = std::min<std::uint32_t>(begin + size, source.tmem.size());
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    XXH3_64bits_update(&state, source.tmem.data() + begin, end - begin);
    const std::array<std::uint8_t, 4> trailer{std::uint8_t(offset), std::uint8_t(offset >> 8), std::uint8_t(size),
                                              std::uint8_t(size >> 8)};
    XXH3_64bits_update(&state, trailer.data(), trailer.size());
    const std::uint64_t hash = XXH3_64bits_digest(&state);
    if (uploadedHashes_.insert(hash).second) {
        cache.queueGPUUpload(hash, creationFrame, source.tmem.data(), source.tmem.size(), width, height, 0, {}, false);
    }
    if (!dumpFolder_.empty() && width >= 1 && width <= 4096 && height >= 1 && height <= 4096) {
        dumpTexture(hash, source, tile, width, height, tlut);
    }
    return hash;
}

std::uint64_t TextureManager::uploadTile(const TextureSource& source, const TileDescriptor& tile,
                                         TextureUploadQueue& cache, std::uint64_t creationFrame, std::uint16_t width,
                                         std::uint16_t height, std::uint32_t tlut) {
    const std::uint64_t hash = hashTMEMTile(source.tmem, tile, width, height, tlut, kCurrentTextureHashVersion);
    if (uploadedHashes_.insert(hash).second) {
        cache.queueGPUUpload(hash, creationFrame, source.tmem.data(), source.tmem.size(), width, height, tlut, tile,
                             true);
    }
    if (!dumpFolder_.empty()) {
        dumpTexture(hash, source, tile, width, height, tlut);
    }
    return hash;
}

void TextureManager::uploadKnownHash(TextureUploadQueue& cache, std::uint64_t creationFrame, std::uint16_t width,
                                     std::uint16_t height, std::uint64_t hash) {
    if (uploadedHashes_.insert(hash).second) {
        cache.queueGPUUpload(hash, creationFrame, nullptr, 0, width, height, 0, {}, false);
    }
}

void TextureManager::removeHashes(const std::vector<std::uint64_t>& hashes) {
    for (const std::uint64_t hash : hashes) {
        uploadedHashes_.erase(hash);
    }
}

void TextureManager::setDumpFolder(std::filesystem::path folder) {
    if (dumpFolder_.empty() && !folder.empty()) {
        dumpedHashes_.clear();
    }
    dumpFolder_ = std::move(folder);
}

}  // namespace Prism
