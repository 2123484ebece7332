#pragma once
// The process-wide tables of the localized assets: filled once by the loader at start-up, read-only
// afterwards by the text hooks, the font hooks and the settings menu.

#include "localization/localized_textures.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace velm::localization {

struct LocalizationLanguage {
    std::string code;  // also the name of the language's sub-folder
    std::string name;
};

// One Japanese text the translators cover.
struct LocalizationTextEntry {
    std::string id;
    std::uint32_t rom = 0;              // cartridge offset of the text
    std::uint32_t vram = 0;             // guest address while its section is loaded, 0 = none
    std::uint32_t section_rom = 0;      // section that must be loaded, 0 = the text lies in a script
    std::uint32_t key = 0;              // entries of one key share one translation
    std::uint32_t context_vram = 0;     // pointer variable through which the game reaches it, 0 = none
    std::uint32_t max_cells = 0;        // 12-pixel cells a translation may fill
    std::vector<std::uint8_t> source;   // the game's bytes, copied from the cartridge
    std::vector<std::string> controls;  // markup a translation must hold, in order
};

struct LocalizationScript {
    std::uint32_t rom = 0;
    std::uint32_t end = 0;
};

struct LocalizationTranslations {
    std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> translations;  // by entry key
    std::array<std::uint32_t, 8> choice_cells{};
    bool has_choice_cells = false;
};

inline constexpr std::uint32_t kDialogueFontAtlasBytes = 0x4800;  // 192 x 192 pixels, 4 bits each
inline constexpr std::uint32_t kMaxGlyphPairs = 0x4000;           // pair codes 0x4000..0x7FFF

struct LocalizationTables {
    // Index i of languages and translations belongs to language i; entry 0 is the game itself.
    std::vector<LocalizationLanguage> languages;
    std::vector<LocalizationTranslations> translations;
    std::vector<std::vector<LocalizedTextureImage>> texture_tables;  // empty for language 0

    std::vector<LocalizationTextEntry> text_entries;
    std::unordered_map<std::uint32_t, std::uint32_t> context_map;  // first entry wins
    std::unordered_map<std::uint32_t, std::uint32_t> rom_map;      // first entry wins
    // Every insertion kept, in insertion order per address.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> address_map;
    std::vector<LocalizationScript> scripts;

    // Glyph (one UTF-8 character) -> font cell.
    std::map<std::string, std::uint8_t, std::less<>> glyphs;
    std::array<std::uint8_t, kDialogueFontAtlasBytes> font_atlas{};
    bool font_loaded = false;

    // Pair index i is the text code 0x4000 + i; first cell << 8 | second cell.
    std::vector<std::uint16_t> glyph_pairs;
    std::map<std::uint16_t, std::uint32_t> glyph_pair_index;
};

// Entry 0 of a fresh table: the untranslated game.
LocalizationLanguage original_language();

LocalizationTables& localization_tables();
// Back to the state before any load: the built-in language alone, nothing loaded.
void reset_localization_tables();

// Index into the languages list; 0 = the game's own Japanese. Written by the settings on the main
// thread, read by the hooks on the game's thread.
std::atomic<std::uint32_t>& selected_language();

}  // namespace velm::localization
