#pragma once
// The text of a settings file turned into a JSON document, within bounds a hand-edited file never
// comes near.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace app {

constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
constexpr int kMaxSettingsDepth = 32;

// Parses the whole text (no comments). A number beyond the range of a double becomes null, so it
// is ignored like any other value out of range instead of failing the whole file. Throws on
// malformed text and on nesting deeper than kMaxSettingsDepth.
nlohmann::json parse_settings_text(std::string_view text);

}  // namespace app
