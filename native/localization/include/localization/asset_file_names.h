#pragma once
// A file name read from a localization file names a file of the localization folder and nothing
// else: no folder part, no drive, no way up, and the joined path must stay inside the folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace velm::localization {

// True for a name without "/", "\", ":" or "..", and not empty.
bool asset_file_name_is_plain(std::string_view name);

// The path of the named file inside folder, or none when the name is not plain or the path,
// symbolic links followed, leads out of the folder.
std::optional<std::filesystem::path> asset_file_inside(const std::filesystem::path& folder, std::string_view name);

}  // namespace velm::localization
