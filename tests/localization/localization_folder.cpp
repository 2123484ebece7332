#include "localization_folder.h"

#include "localization/localization_loader.h"

#include <fstream>

namespace localization_test {

namespace {

void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string font_glyphs_json() {
    std::string glyphs = "\" \": 32, \"\u00e9\": 233";
    for (char c = 'A'; c <= 'Z'; ++c)
        glyphs += std::string(", \"") + c + "\": " + std::to_string(int{c});
    for (char c = 'a'; c <= 'z'; ++c)
        glyphs += std::string(", \"") + c + "\": " + std::to_string(int{c});
    return "{" + glyphs + "}";
}

}  // namespace

std::vector<std::uint8_t> bmp_image(int width, int height, const std::function<Rgb(int, int)>& colour) {
    const int row_bytes = (width * 3 + 3) & ~3;
    const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(row_bytes * height);
    std::vector<std::uint8_t> out{'B', 'M'};
    put_le(out, 54 + pixel_bytes, 4);
    put_le(out, 0, 4);
    put_le(out, 54, 4);
    put_le(out, 40, 4);
    put_le(out, static_cast<std::uint32_t>(width), 4);
    put_le(out, static_cast<std::uint32_t>(height), 4);
    put_le(out, 1, 2);
    put_le(out, 24, 2);
    put_le(out, 0, 4);
    put_le(out, pixel_bytes, 4);
    put_le(out, 2835, 4);
    put_le(out, 2835, 4);
    put_le(out, 0, 4);
    put_le(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (int pad = width * 3; pad < row_bytes; ++pad)
            out.push_back(0);
    }
    return out;
}

LocalizationFolder::LocalizationFolder() : cartridge(kCartridgeSize) {
    velm::localization::reset_localization_tables();
    for (std::uint32_t i = 0; i < kCartridgeSize; ++i)
        cartridge[i] = static_cast<std::uint8_t>(i * 7 + 3);
    cartridge[kTerminatedText + 2] = 0;
    cartridge[kTerminatedText + 3] = 0;
    write_defaults();
}

void LocalizationFolder::write_defaults() const {
    write("dialogue_font.json",
          "{\"tile_width\": 12, \"tile_height\": 12, \"atlas\": \"font.bmp\", \"glyphs\": " + font_glyphs_json() + "}");
    write_bytes("font.bmp", bmp_image(192, 192, [](int, int) { return Rgb{0, 0, 0}; }));
    write_dialogue_index({R"({"id": "hello", "rom": 512, "vram": 2149580800, "section_rom": 4096,
                              "max_cells": 4, "controls": [], "length": 4})"});
    write("game_text_index.json", R"({"entries": []})");
    write("scripts.json", R"({"scripts": [{"rom": 1024, "end": 1536}]})");
    write_languages({});
}

LocalizationFolder::~LocalizationFolder() { velm::localization::reset_localization_tables(); }

void LocalizationFolder::write(const std::string& relative, const std::string& text) const {
    write_bytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void LocalizationFolder::write_bytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const auto path = folder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void LocalizationFolder::remove(const std::string& relative) const { std::filesystem::remove(folder() / relative); }

namespace {
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}
}  // namespace

void LocalizationFolder::write_languages(const std::vector<std::string>& elements) const {
    write("languages.json", "{\"languages\": [" + joined(elements) + "]}");
}

void LocalizationFolder::write_dialogue_index(const std::vector<std::string>& entries) const {
    write("dialogue_index.json", "{\"entries\": [" + joined(entries) + "]}");
}

void LocalizationFolder::load() const { velm::localization::native_localization_load(folder(), cartridge); }

std::vector<std::string> LocalizationFolder::language_codes() const {
    std::vector<std::string> codes;
    for (const auto& language : velm::localization::native_localization_languages())
        codes.push_back(language.code);
    return codes;
}

void install_test_glyphs() {
    auto& glyphs = velm::localization::localization_tables().glyphs;
    glyphs[" "] = kSpaceCell;
    glyphs["\u00e9"] = 0xE9;
    for (char c = 'A'; c <= 'Z'; ++c)
        glyphs[std::string(1, c)] = static_cast<std::uint8_t>(c);
    for (char c = 'a'; c <= 'z'; ++c)
        glyphs[std::string(1, c)] = static_cast<std::uint8_t>(c);
}

}  // namespace localization_test
