#pragma once
// Durable file replacement.

#include <filesystem>

namespace platform {

// Moves `from` over `to` in one step, replacing `to`, and makes the move durable before it
// returns (the data of `from` and the directory entry reach the disk). False on failure, with
// both files as they were.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a file's data to the disk; false on failure.
bool flush_file_to_disk(const std::filesystem::path& path);

}  // namespace platform
