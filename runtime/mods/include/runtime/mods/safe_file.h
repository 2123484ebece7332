#pragma once
// Files the mod system rewrites while it runs (mods.json, the mods' configuration files). A write
// goes to "<file>.temp", is flushed, and then replaces the file by a rename; the version it
// replaces is renamed to "<file>.bak" first, so a crash at any moment leaves either the old or the
// new file, and a reader that finds the file damaged can fall back to the backup.

#include <filesystem>
#include <fstream>
#include <ios>
#include <string_view>

namespace runtime {

std::filesystem::path backup_path_of(const std::filesystem::path& path);
std::filesystem::path temp_path_of(const std::filesystem::path& path);

// In the failed state when the file cannot be opened.
std::ifstream open_backup_file(const std::filesystem::path& path, std::ios::openmode mode = std::ios::binary);
std::ifstream open_file_or_backup(const std::filesystem::path& path, std::ios::openmode mode = std::ios::binary);

// Makes the temporary file, written and flushed, the file. True when `path` holds the temporary file's content.
// On failure the file keeps its old content (or, when only the last rename failed, the backup
// holds it and is renamed back).
bool commit_safe_write(const std::filesystem::path& path);

// The whole write: the temporary file through the host layer's durable writer, then the commit. False with `path` and its backup unchanged when
// the temporary file cannot be written.
bool write_file_safely(const std::filesystem::path& path, std::string_view contents);

}  // namespace runtime
