#pragma once
// Translations, UTF-8 with markup in braces, compiled into the game's 16-bit text codes: markup
// becomes the game's control codes, and the characters are set two to a cell as pair codes
// 0x4000 + i of the process-wide glyph-pair table.

#include "localization/localization_tables.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velm::localization {

inline constexpr std::uint16_t kFirstPairCode = 0x4000;
inline constexpr std::size_t kMaxCompiledTextBytes = 2048;  // one text window, terminator included

// The game's control code of a markup token name, or none.
std::optional<std::uint16_t> markup_code(std::string_view name);

// The compiled bytes, or none when the text cannot replace the entry; a failure changes nothing,
// the pair table included. Reads the glyph map of the loaded font.
std::optional<std::vector<std::uint8_t>> native_text_compile(std::string_view text, const LocalizationTextEntry& entry);

}  // namespace velm::localization
