#pragma once
// The languages of languages.json, each with its choice markers and translations from its own
// sub-folder; a damaged element or language file drops only that language.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velm::localization {

inline constexpr std::size_t kMaxLanguages = 64;
inline constexpr std::size_t kMaxTranslationsPerFile = 65536;

// True for a non-empty code of a-z, 0-9, "-" and "_": it names a sub-folder of the folder.
bool language_code_is_valid(std::string_view code);

// Appends every language that loads; returns the message of each dropped one, in order.
std::vector<std::string> read_languages(const std::filesystem::path& folder);

}  // namespace velm::localization
