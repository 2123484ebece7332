#include "localization/dialogue_font.h"

#include "json_file.h"
#include "json_integers.h"
#include "localization/asset_file_names.h"
#include "localization/localization_tables.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velm::localization {

namespace dialogue_font {

constexpr std::uint32_t kTileSide = 12;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// True when the name is exactly one UTF-8 character.
bool is_one_character(const std::string& name) {
    if (name.empty())
        return false;
    const auto lead = static_cast<unsigned char>(name[0]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    return length == name.size();
}

// A missing or unreadable file reads as empty; a file over the bound is not read at all.
std::vector<std::uint8_t> read_bitmap_bytes(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxDialogueFontBitmapBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? std::vector<std::uint8_t>{} : bytes;
}

}  // namespace dialogue_font

std::uint8_t dialogue_font_pixel_value(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const unsigned sum = unsigned{r} + g + b;
    if (sum >= 576)
        return 10;
    if (sum < 192)
        return 0;
    return 13;
}

void native_dialogue_font_load(const std::filesystem::path& folder) {
    using namespace dialogue_font;
    auto& tables = localization_tables();
    const nlohmann::json description = native_read_json_file(folder / "dialogue_font.json");

    if (json_member_u32(description, "tile_width") != kTileSide ||
        json_member_u32(description, "tile_height") != kTileSide) {
        throw std::runtime_error("Expected 12px dialogue font");
    }
    const nlohmann::json& glyphs = description.at("glyphs");
    if (!glyphs.is_object())
        throw std::runtime_error("dialogue_font.json: \"glyphs\" must be an object");
    if (glyphs.size() > kMaxDialogueFontGlyphs)
        throw std::runtime_error("dialogue_font.json: too many glyphs");
    std::map<std::string, std::uint8_t, std::less<>> glyph_map;
    for (const auto& [glyph, cell] : glyphs.items()) {
        if (!cell.is_number())
            throw std::runtime_error("Invalid font code");
        std::uint64_t value = 0;
        try {
            value = json_integer_in_range(cell, 255, "glyphs");
        } catch (const std::runtime_error&) {
            throw std::runtime_error("Invalid font code");
        }
        if (!is_one_character(glyph))
            throw std::runtime_error("dialogue_font.json: a glyph must be one character");
        glyph_map[glyph] = static_cast<std::uint8_t>(value);
    }
    if (!glyph_map.contains(" "))
        throw std::runtime_error("Missing space glyph");

    const std::string atlas_name = description.at("atlas").get<std::string>();
    const auto atlas_path = asset_file_inside(folder, atlas_name);
    if (!atlas_path)
        throw std::runtime_error("dialogue_font.json: the atlas must be a file of the folder");
    const std::vector<std::uint8_t> bytes = read_bitmap_bytes(*atlas_path);
    if (bytes.empty())
        throw std::runtime_error("Invalid dialogue font bitmap");

    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr)
        throw std::runtime_error("Missing dialogue font bitmap");
    const Surface loaded(SDL_LoadBMP_RW(stream, /*freesrc=*/1));
    if (!loaded)
        throw std::runtime_error("Missing dialogue font bitmap");
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba)
        throw std::runtime_error("Cannot read dialogue font bitmap");
    if (rgba->w != kDialogueFontSide || rgba->h != kDialogueFontSide) {
        throw std::runtime_error("Expected 192x192 font bitmap");
    }

    std::array<std::uint8_t, kDialogueFontAtlasBytes> atlas{};
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < kDialogueFontSide; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < kDialogueFontSide; ++x) {
            const std::uint8_t* p = row + x * 4;
            const std::uint8_t value = dialogue_font_pixel_value(p[0], p[1], p[2]);
            std::uint8_t& cell = atlas[static_cast<std::size_t>(y * kDialogueFontSide + x) / 2];
            cell = (x & 1) == 0 ? static_cast<std::uint8_t>((cell & 0x0F) | value << 4)
                                : static_cast<std::uint8_t>((cell & 0xF0) | value);
        }
    }
    tables.glyphs = std::move(glyph_map);
    tables.font_atlas = atlas;
    tables.font_loaded = true;
}

}  // namespace velm::localization
