#pragma once
// The dialogue font: a 192 x 192 sheet of 16 x 16 cells of 12 x 12 pixels in the game's 4-bit
// format, so the game's own glyph routine draws translated glyphs from it.

#include <cstdint>
#include <filesystem>

namespace velm::localization {

inline constexpr int kDialogueFontSide = 192;
inline constexpr std::uintmax_t kMaxDialogueFontBitmapBytes = 0x400000;
inline constexpr std::size_t kMaxDialogueFontGlyphs = 4096;

// The 4-bit value of an atlas pixel from its colour (alpha is not used).
std::uint8_t dialogue_font_pixel_value(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Fills the glyph map and the atlas from dialogue_font.json and its bitmap, then marks the font
// loaded; throws a runtime error with a fixed message on any failure.
void native_dialogue_font_load(const std::filesystem::path& folder);

}  // namespace velm::localization
