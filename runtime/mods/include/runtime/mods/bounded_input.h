#pragma once
// What the mod system reads from outside (strangers' mods, its own files that anything may have
// replaced) is read within these bounds, so that a hostile or damaged file costs a clear error and
// no more memory or time than a real one.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

namespace runtime::mods {

// A manifest with a large configuration schema stays well below this.
constexpr std::uint64_t kMaxManifestSize = 1 << 20;
// A menu picture: a 1024 x 1024 RGBA image, with room for a header and mipmaps.
constexpr std::uint64_t kMaxThumbnailSize = 6 << 20;
// mods.json and a mod's stored configuration.
constexpr std::uint64_t kMaxSettingsFileSize = 4 << 20;
// A code mod's symbol file and code image: its code and data must fit into guest RAM anyway.
constexpr std::uint64_t kMaxSymbolFileSize = 64 << 20;
constexpr std::uint64_t kMaxCodeImageSize = 64 << 20;
// MIPS instructions recompiled in one load of mods, over all its code mods: 4 MiB of code, several
// times a large mod's, while a small archive of one repeated word could otherwise expand to the
// whole code image and cost gigabytes of host code. At the limit, one repeated word of the most
// host code recompiles in about a third of a second to 66 MiB of code, 165 MiB peak resident
// (bench/mods); a load over it is refused before anything is translated.
constexpr std::uint64_t kMaxRecompiledInstructions = 1 << 20;
// Arrays and objects inside one another; a configuration schema needs five.
constexpr int kMaxJsonDepth = 64;

enum class JsonText {
    Whole,       // the text is one JSON value and nothing else
    FirstValue,  // the text starts with a JSON value; what follows is not examined
};

// Parses JSON text nested no deeper than kMaxJsonDepth. A syntax error, deeper nesting or running
// out of memory all give a discarded value.
nlohmann::json parse_bounded_json(std::span<const std::uint8_t> bytes, JsonText extent = JsonText::Whole);

// True for an array whose elements are all strings (the empty array too).
bool is_string_array(const nlohmann::json& value);

}  // namespace runtime::mods
