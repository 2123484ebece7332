#pragma once
// The text entries of dialogue_index.json and game_text_index.json, and the script ranges of
// scripts.json, read into the localization tables.

#include <cstdint>
#include <filesystem>
#include <span>

namespace velm::localization {

inline constexpr std::size_t kMaxTextEntriesPerFile = 65536;
inline constexpr std::size_t kMaxControlsPerEntry = 1024;
inline constexpr std::size_t kMaxCopiesPerEntry = 64;
inline constexpr std::size_t kMaxScripts = 4096;

// Appends the file's entries to the text table and its maps; throws on a damaged file, keeping
// the entries appended before the damage.
void read_text_index(const std::filesystem::path& file, std::span<const std::uint8_t> cartridge);

void read_script_list(const std::filesystem::path& file);

}  // namespace velm::localization
