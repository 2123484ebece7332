#pragma once
// mods.json: the enabled mods, the order of all known mods and the game mode started last.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace runtime::mods {

// Takes the settings of a mods.json text that starts with a JSON value (what follows it is not
// examined); members that are missing or of another type are left as they were. False when the
// text is not JSON or nested too deeply.
bool parse_mods_config_text(std::span<const std::uint8_t> text, std::string& latest_game_mode,
                            std::set<std::string>& enabled_ids, std::vector<std::string>& order_ids);

// Reads mods.json, or its backup when it is missing, a folder, unreadable, too large or not JSON.
// False, with the outputs untouched, when neither can be read.
bool parse_mods_config(const std::filesystem::path& path, std::string& latest_game_mode,
                       std::set<std::string>& enabled_ids, std::vector<std::string>& order_ids);

bool save_mods_config(const std::filesystem::path& path, const std::string& latest_game_mode,
                      const std::set<std::string>& enabled_ids, const std::vector<std::string>& order_ids);

}  // namespace runtime::mods
