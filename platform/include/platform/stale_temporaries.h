#pragma once
// Temporaries a killed writer left behind. Every durable write goes through a temporary of its own
// name (unique_temporary_path); a process killed between writing it and renaming it leaves it
// beside the file for good. Once the program holds its folder's lock no other copy writes there,
// so every such name under the folder is stale and can go.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace platform {

// Whether `name` (a bare file name) has the form unique_temporary_path gives:
// "<file name>.<process id>-<number>.tmp" with a non-empty file name and both numbers in digits.
bool is_unique_temporary_name(std::string_view name);

// Whether `name` is such a temporary of `file` in particular.
bool is_unique_temporary_of(const std::filesystem::path& file, std::string_view name);

// Removes the regular files under `folder` whose names are unique temporaries, in the folder and
// in its sub-folders down to kStaleTemporaryDepth levels, looking at no more than
// kStaleTemporaryEntries entries; links are neither followed nor removed. The number removed.
constexpr int kStaleTemporaryDepth = 4;
constexpr std::size_t kStaleTemporaryEntries = 20000;
std::size_t remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace platform
