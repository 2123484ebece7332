#include <nlohmann/json.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "prism/textures/texture_hash.h"
#include "prism/textures/texture_manager.h"

namespace Prism {
namespace {

constexpr std::uint32_t kPaletteTableStart = 256;

nlohmann::json tileJson(const TileDescriptor& tile) {
    return {{"fmt", tile.fmt},         {"siz", tile.siz},       {"line", tile.line},     {"tmem", tile.tmem},
            {"palette", tile.palette}, {"cms", tile.cms},       {"cmt", tile.cmt},       {"masks", tile.masks},
            {"maskt", tile.maskt},     {"shifts", tile.shifts}, {"shiftt", tile.shiftt}, {"uls", tile.uls},
            {"ult", tile.ult},         {"lrs", tile.lrs},       {"lrt", tile.lrt}};
}

const char* loadTypeName(LoadType type) {
    switch (type) {
        case LoadType::Block:
            return "Block";
        case LoadType::TLUT:
            return "TLUT";
        default:
            return "Tile";
    }
}

const char* tlutName(std::uint32_t tlut) {
    switch (tlut) {
        case 0x8000:
            return "RGBA16";
        case 0xC000:
            return "IA16";
        default:
            return "None";
    }
}

nlohmann::json loadJson(const LoadOperation& op) {
    return {{"tile", tileJson(op.tile)},
            {"type", loadTypeName(op.type)},
            {"texture",
             {{"address", op.texture.address},
              {"fmt", op.texture.fmt},
              {"siz", op.texture.siz},
              {"width", op.texture.width}}}};
}

// Files that cannot be opened are skipped: a dump is a convenience, never a reason to stop drawing.
void writeJson(const std::filesystem::path& path, const nlohmann::json& value) {
    std::ofstream file(path);
    if (file) {
        file << value.dump(4) << '\n';
    }
}

void writeBytes(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary);
    if (file) {
        file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
}

// Guest bytes as they lie in host memory, cut to the part of [address, address + length) inside
// guest RAM; nothing is written when none of it is.
void writeGuestRange(const std::filesystem::path& path, const TextureSource& source, std::uint32_t address,
                     std::uint32_t length) {
    if (address >= source.ramSize) {
        return;
    }
    const std::uint32_t available = std::min(length, source.ramSize - address);
    writeBytes(path, source.rdram + address, available);
}

std::int32_t rowBytesOf(const ImageRecord& image) { return (std::int32_t(image.width) << image.siz) >> 1; }

void dumpSource(const std::filesystem::path& base, const TextureSource& source, const TileDescriptor& tile,
                std::uint16_t width, std::uint16_t height) {
    const LoadOperation& op = source.loadTable[tile.tmem & 511];
    const ImageRecord& image = op.texture;
    const TileDescriptor& load = op.tile;
    std::int32_t address = std::int32_t(image.address);
    std::int32_t rowBytes = rowBytesOf(image);
    const std::int32_t leftBytes = ((load.uls >> 2) << image.siz) >> 1;
    std::int32_t loadBytes = 0;
    if (op.type == LoadType::Block) {
        address += load.ult * rowBytes + leftBytes;
        loadBytes = ((std::int32_t(load.lrs) - load.uls) >> (4 - load.siz)) * 8 + 8;
        rowBytes = std::max(rowBytes, std::int32_t(tile.line) * 8);
    } else if (op.type == LoadType::Tile) {
        address += (load.ult >> 2) * rowBytes + leftBytes;
        loadBytes = ((load.lrt >> 2) - (load.ult >> 2) + 1) * rowBytes;
    }
    const std::int32_t tileBytes = std::max((std::int32_t(width) << tile.siz) >> 1, rowBytes) * height;
    const std::int32_t length = std::max(loadBytes, tileBytes);
    if (length != 0) {
        writeGuestRange(base.string() + ".rice.rdram", source, std::uint32_t(address), std::uint32_t(length));
        writeJson(base.string() + ".rice.json", loadJson(op));
    }
}

void dumpPalette(const std::filesystem::path& base, const TextureSource& source, const TileDescriptor& tile) {
    const std::uint32_t entry = kPaletteTableStart + (tile.siz == 0 ? 16u * tile.palette : 0u);
    const LoadOperation& op = source.loadTable[entry & 511];
    const ImageRecord& image = op.texture;
    const TileDescriptor& load = op.tile;
    const std::int32_t p = rowBytesOf(image);
    const std::int32_t length = ((load.lrt >> 2) - (load.ult >> 2)) * p + ((load.lrs >> 2) - (load.uls >> 2) + 1) * 8;
    const std::int32_t address =
        std::int32_t(image.address) + (((load.uls >> 2) << image.siz) >> 1) + p * (load.ult >> 2);
    if (length != 0) {
        writeGuestRange(base.string() + ".rice.palette.rdram", source, std::uint32_t(address), std::uint32_t(length));
    }
    writeJson(base.string() + ".rice.palette.json", loadJson(op));
}

}  // namespace

void TextureManager::dumpTexture(std::uint64_t hash, const TextureSource& source, const TileDescriptor& tile,
                                 std::uint16_t width, std::uint16_t height, std::uint32_t tlut) {
    if (!dumpedHashes_.insert(hash).second) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".v%u", hash, unsigned(kCurrentTextureHashVersion));
    const std::filesystem::path base = dumpFolder_ / name;
    writeBytes(base.string() + ".tmem", source.tmem.data(), source.tmem.size());
    dumpSource(base, source, tile, width, height);
    if (tlut != 0) {
        dumpPalette(base, source, tile);
    }
    writeJson(base.string() + ".tile.json",
              {{"tile", tileJson(tile)}, {"width", width}, {"height", height}, {"tlut", tlutName(tlut)}});
}

}  // namespace Prism
