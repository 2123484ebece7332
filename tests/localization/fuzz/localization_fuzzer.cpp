// libFuzzer target for the localization folder. Its files come with the program but users edit
// them and translators ship their own, so each may hold anything. An input replaces files of a
// sound folder (a font, one dialogue entry, one script and the language "en"): records of a byte
// naming the file (kFiles, modulo its size), a little-endian 16-bit length and that many bytes.
// The loader then reads the folder as at start-up. See FUZZING.md.
#include "localization/localization_loader.h"
#include "localization/localization_tables.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 10> kFiles = {
    "languages.json",     "dialogue_font.json", "dialogue_index.json", "game_text_index.json", "scripts.json",
    "texture_index.json", "en/choices.json",    "en/dialogue.json",    "en/game_text.json",    "font.bmp",
};

void write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A black 192 x 192 24-bit bitmap: the font atlas the loader takes.
std::string font_bitmap() {
    constexpr std::uint32_t kSide = 192;
    constexpr std::uint32_t kPixels = kSide * kSide * 3;
    std::string bmp(54 + kPixels, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bmp[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, kPixels);
    return bmp;
}

// The sound folder's files by name; a file of kFiles not among them is absent.
std::map<std::string, std::string> sound_folder() {
    std::string glyphs = R"(" ": 32)";
    for (char c = 'A'; c <= 'Z'; ++c) {
        glyphs += std::string(", \"") + c + "\": " + std::to_string(int{c}) + ", \"" + char(c + 32) +
                  "\": " + std::to_string(int{c} + 32);
    }
    return {
        {"dialogue_font.json",
         R"({"tile_width": 12, "tile_height": 12, "atlas": "font.bmp", "glyphs": {)" + glyphs + "}}"},
        {"font.bmp", font_bitmap()},
        {"dialogue_index.json", R"({"entries": [{"id": "hello", "rom": 512, "vram": 2149580800,
            "section_rom": 4096, "max_cells": 4, "controls": [], "length": 4}]})"},
        {"game_text_index.json", R"({"entries": []})"},
        {"scripts.json", R"({"scripts": [{"rom": 1024, "end": 1536}]})"},
        {"languages.json", R"({"languages": [{"code": "en", "name": "English"}]})"},
        {"en/dialogue.json", R"({"hello": "Hi"})"},
    };
}

// Byte i is (i * 7 + 3) & 0xFF, with a zero-terminated text at 0x200.
std::vector<std::uint8_t> cartridge() {
    std::vector<std::uint8_t> bytes(0x1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    bytes[0x204] = bytes[0x205] = 0;
    return bytes;
}

// The folder goes when the process ends normally, so that runs in the suite leave nothing behind
// in the temporary folder; one that crashed keeps it, beside the input it kept.
struct RemovedAtExit {
    fs::path folder;
    ~RemovedAtExit() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fs::temp_directory_path() / ("velm-localization-fuzz-" + std::to_string(::getpid()));
    static const RemovedAtExit removal{folder};
    static const std::vector<std::uint8_t> image = cartridge();
    static const std::map<std::string, std::string> sound = sound_folder();
    // The folder is written whole once; after that only what the last input replaced is put back,
    // which keeps the font's bitmap from being written for every input.
    static std::set<std::string> replaced = [] {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return std::set<std::string>(kFiles.begin(), kFiles.end());
    }();
    for (const std::string& name : replaced) {
        std::error_code ec;
        fs::remove(folder / name, ec);
        if (const auto file = sound.find(name); file != sound.end()) {
            write(folder / name, file->second);
        }
    }
    replaced.clear();
    for (std::size_t at = 0; size - at >= 3;) {
        const char* name = kFiles[data[at] % kFiles.size()];
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        write(folder / name, std::string_view(reinterpret_cast<const char*>(data + at + 3), length));
        replaced.insert(name);
        at += 3 + length;
    }
    velm::localization::native_localization_load(folder, image);
    velm::localization::reset_localization_tables();
    return 0;
}
