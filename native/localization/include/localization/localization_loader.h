#pragma once
// The loader of the localization folder, run once at start-up on the main thread.

#include "localization/localization_tables.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velm::localization {

// Fills the localization tables from the folder. Never throws: a damaged required file leaves the
// game's own Japanese alone, a damaged language only that language out.
void native_localization_load(const std::filesystem::path& folder, std::span<const std::uint8_t> cartridge);

// What the last load left out and why, one line each (empty after a clean load).
const std::vector<std::string>& localization_load_messages();

const std::vector<LocalizationLanguage>& native_localization_languages();

}  // namespace velm::localization
