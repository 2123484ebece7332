#pragma once
// Temporaries a killed writer left behind. Every durable write goes through a temporary of its own
// name (unique_temporary_path); a process killed between writing it and renaming it leaves it
// beside the file for good. Once the program holds its folder's lock no other copy writes there,
// so the temporaries of the files it writes, where it writes them, are stale and can go. Anything
// else of the same shape (a user's file, another program's) is not the program's to remove.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform {

// Whether `name` (a bare file name) has the form unique_temporary_path gives:
// "<file name>.<process id>-<number>.tmp" with a non-empty file name and both numbers in digits.
bool is_unique_temporary_name(std::string_view name);

// Whether `name` is such a temporary of `file` in particular.
bool is_unique_temporary_of(const std::filesystem::path& file, std::string_view name);

// A folder a writer of the program writes into, and which of its files are the writer's: those
// named exactly as one of `names`, and those whose names end in one of `endings`. Sub-folders are
// looked into down to `depth` levels (0: the folder alone).
struct WrittenPlace {
    std::filesystem::path folder;  // relative to the program folder
    std::span<const std::string_view> names;
    std::span<const std::string_view> endings;
    int depth = 0;
};

// Whether `name` is the temporary of a file that `place` says its writer writes.
bool is_temporary_written_in(const WrittenPlace& place, std::string_view name);

// Removes the regular files in each place below `folder` whose names are temporaries of the files
// the place's writer writes, looking at no more than kStaleTemporaryEntries entries in all; links
// are neither followed nor removed. The number removed.
constexpr int kStaleTemporaryDepth = 4;
constexpr std::size_t kStaleTemporaryEntries = 20000;
std::size_t remove_stale_temporaries(const std::filesystem::path& folder, std::span<const WrittenPlace> places);

}  // namespace platform
