#pragma once
// The texture-pack readers driven from raw bytes, shared by the libFuzzer targets and the regular
// test that reads their kept corpus.

#include "prism/packs/low_mip_cache.h"
#include "prism/packs/replacement_database.h"
#include "prism/packs/replacement_image.h"
#include "prism/packs/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace packs_fuzz {

// Indexes the archive and reads every entry it lists, its start first as the texture cache does
// with an image: the index keeps no entry whose stated size its data cannot make, so what an input
// can make the reader allocate grows with the input.
inline void readZip(const std::uint8_t* data, std::size_t size) {
    Prism::ZipEntryMap entries;
    if (!Prism::indexZipArchive(data, size, "", entries)) {
        return;
    }
    for (const auto& [name, entry] : entries) {
        std::uint8_t head[Prism::kReplacementHeadSize];
        Prism::readZipEntryStart(
            data, size, entry, head,
            static_cast<std::size_t>(std::min<std::uint64_t>(entry.uncompressedSize, sizeof head)));
        std::vector<std::uint8_t> buffer(entry.uncompressedSize);
        Prism::readZipEntry(data, size, entry, buffer.data(), buffer.size());
    }
}

inline void readDatabase(const std::uint8_t* data, std::size_t size) {
    Prism::ReplacementDatabase database;
    if (Prism::parseReplacementDatabase(data, size, database)) {
        for (const auto& texture : database.textures) {
            database.resolveOperation(texture.path, texture.operation);
            database.resolveShift(texture.path, texture.shift);
        }
    }
}

inline void readImage(const std::uint8_t* data, std::size_t size) {
    Prism::replacementHeadRefusal(data, std::min(size, Prism::kReplacementHeadSize), size);
    Prism::decodeReplacementImage(data, size);
}

inline void readLowMip(const std::uint8_t* data, std::size_t size) {
    std::unordered_map<std::string, Prism::LowMipEntry> entries;
    Prism::readLowMipCache(data, size, {}, entries);
}

}  // namespace packs_fuzz
