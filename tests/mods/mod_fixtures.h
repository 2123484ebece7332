#pragma once
// Mods made on the spot: a temporary program folder, manifests, mod folders and zip archives.

#include "test_support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mods_test {

// A folder of its own under the system's temporary folder, removed with the object.
using TempFolder = test_support::TempFolder;

// The smallest manifest that opens, for `game_id`, with the given members added or replaced.
nlohmann::json manifest(const std::string& id, const std::string& game_id = "test.game",
                        const nlohmann::json& extra = nlohmann::json::object());

using Files = std::map<std::string, std::string>;

void write_text(const std::filesystem::path& path, const std::string& text);
std::string read_text(const std::filesystem::path& path);
void make_mod_folder(const std::filesystem::path& folder, const Files& files);
// Entries stored compressed (deflate), in the order of the map.
void make_mod_zip(const std::filesystem::path& archive, const Files& files);
// A mod.json-only mod in `mods_folder`: a folder named after the id, or "<id>.nrm" when zipped.
void add_manifest_mod(const std::filesystem::path& mods_folder, const nlohmann::json& manifest, bool zipped);

}  // namespace mods_test
