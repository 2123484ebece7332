#pragma once
// One settings file on disk: read as a JSON object, written whole through a temporary file.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace app {

struct SettingsRead {
    nlohmann::json document;  // an object, or empty (null) when the read failed
    std::string error;        // empty on success
};

// Parses the whole file (no comments, within the bounds of settings_text.h). On failure the file is
// copied once to its name with ".invalid" appended, so the user's broken file survives the next
// save; an earlier copy is kept.
SettingsRead read_settings_file(const std::filesystem::path& path);

// Writes the document to a temporary name of its own beside the file, then moves it over the file
// in one step.
// Empty on success, else the error text.
std::string write_settings_file(const std::filesystem::path& path, const nlohmann::json& document);

}  // namespace app
