#pragma once
// mods.json: the enabled mods, the order of all known mods and the game mode started last.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace runtime::mods {

// One JSON value from an opened stream, which is closed afterwards. False when the stream is not
// good or its text does not start with a JSON value.
bool read_json_from_stream(std::ifstream& stream, nlohmann::json& out);

// Reads mods.json, or its backup when it cannot be read. False, with the outputs untouched, when
// neither can.
bool parse_mods_config(const std::filesystem::path& path, std::string& latest_game_mode,
                       std::set<std::string>& enabled_ids, std::vector<std::string>& order_ids);

bool save_mods_config(const std::filesystem::path& path, const std::string& latest_game_mode,
                      const std::set<std::string>& enabled_ids, const std::vector<std::string>& order_ids);

}  // namespace runtime::mods
