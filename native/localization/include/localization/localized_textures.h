#pragma once
// Translated pictures: texture_index.json names the cartridge images that have translations, each
// language's textures folder holds the pictures, converted here into the game's indexed form.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace velm::localization {

struct TextureRegion {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

struct LocalizedTextureRecord {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;  // 0 = 4-bit, 1 = 8-bit
    std::uint32_t palette_bytes = 0;
    std::vector<std::uint8_t> data;     // palette and pixels in guest RAM's byte order
    std::vector<std::uint8_t> palette;  // as in the resource
    std::vector<TextureRegion> regions;
    std::string file;
    bool material = false;
};

struct LocalizedTextureImage {
    std::vector<std::uint8_t> pixels;   // 8-bit indices, width x (height + 1) + 32 bytes
    std::vector<std::uint8_t> palette;  // kLocalizedPaletteBytes, RGBA5551 big-endian
    std::vector<std::uint8_t> material_pixels;
    std::uint32_t pixels_address = 0;
    std::uint32_t palette_address = 0;
    std::uint32_t material_address = 0;
};

inline constexpr std::uint32_t kLocalizedPaletteBytes = 544;
inline constexpr std::uintmax_t kMaxPictureFileBytes = 0x400000;
inline constexpr std::size_t kMaxTextureEntries = 4096;
inline constexpr std::size_t kMaxTextureRegions = 64;

struct LocalizedTextureTables {
    std::vector<LocalizedTextureRecord> records;
    // width << 32 | height << 8 | format -> record indices, in file order.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> keys;
};

LocalizedTextureTables& localized_texture_tables();

constexpr std::uint64_t texture_key(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    return std::uint64_t{width} << 32 | std::uint64_t{height} << 8 | format;
}

// Fills the records and keys from texture_index.json when it exists; throws on the first damaged
// entry, leaving the tables empty.
void native_texture_index_load(const std::filesystem::path& folder, std::span<const std::uint8_t> cartridge);

// The record's picture from an RGBA picture of its size (4 bytes a pixel): the record's Japanese
// pixels outside its regions, re-indexed to at most 256 colours; empty when more are needed.
LocalizedTextureImage localized_picture(const LocalizedTextureRecord& record, std::span<const std::uint8_t> rgba);

// One image per record from the language folder's textures sub-folder; a record whose picture is
// missing, undecodable, of another size or of too many colours gets an empty image.
std::vector<LocalizedTextureImage> native_localized_textures_load(const std::filesystem::path& language_folder);

}  // namespace velm::localization
