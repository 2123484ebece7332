#pragma once
// One settings file on disk: read as a JSON object, written whole through a temporary file.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace app {

struct SettingsRead {
    nlohmann::json document;  // an object, or empty (null) when the read failed
    std::string error;        // empty on success
    // Where a file that could not be used was copied to before anything may overwrite it; empty
    // when the read succeeded or no copy could be made (the file must then stay as it is).
    std::filesystem::path copy;
};

// Parses the whole file (no comments, within the bounds of settings_text.h). On failure the file is
// copied to the first free name of "<name>.invalid", "<name>.2.invalid", "<name>.3.invalid" ...,
// so every broken file the user had survives, however often it broke.
SettingsRead read_settings_file(const std::filesystem::path& path);

// The file's text for a document: sorted keys, four spaces, a closing newline. Throws for a
// document that cannot be written as JSON text.
std::string settings_file_text(const nlohmann::json& document);

// Writes `text` to a temporary name of its own beside the file, then moves it over the file in one step.
// Empty on success, else the error text naming the file.
std::string write_settings_file(const std::filesystem::path& path, const std::string& text);

}  // namespace app
