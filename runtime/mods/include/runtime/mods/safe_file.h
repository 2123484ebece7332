#pragma once
// Files the mod system rewrites while it runs (mods.json, the mods' configuration files). A write
// goes to a temporary name of its own beside the file (so two writers never share one), is
// flushed, and then replaces the file by a rename; a copy of the version it replaces becomes
// "<file>.bak" first, so the file is never missing, a crash at any moment leaves either the old or
// the new file, and a reader that finds the file damaged can fall back to the backup.

#include <filesystem>
#include <fstream>
#include <ios>
#include <string_view>

namespace runtime {

std::filesystem::path backup_path_of(const std::filesystem::path& path);

// In the failed state when the file cannot be opened.
std::ifstream open_backup_file(const std::filesystem::path& path, std::ios::openmode mode = std::ios::binary);
std::ifstream open_file_or_backup(const std::filesystem::path& path, std::ios::openmode mode = std::ios::binary);

// Makes the temporary file `temp`, written and flushed, the file. True when `path` holds the
// temporary file's content; on failure the file keeps its old content.
bool commit_safe_write(const std::filesystem::path& temp, const std::filesystem::path& path);

// The whole write: the temporary file through the host layer's durable writer, then the commit.
// False with `path` and its backup unchanged, and no temporary left, when the temporary file cannot
// be written.
bool write_file_safely(const std::filesystem::path& path, std::string_view contents);

}  // namespace runtime
