#pragma once
// Durable file replacement: a file is rewritten by writing a temporary beside it, making that reach
// the disk, and renaming it over the file, so a crash at any moment leaves the old or the new file.

#include <cstddef>
#include <filesystem>
#include <span>

namespace platform {

// Writes `bytes` to `file` (created or truncated), then flushes it to the disk. 0 on success, else
// the error number of the failing step; a file that could not be written whole is removed.
int write_file_to_disk(const std::filesystem::path& file, std::span<const std::byte> bytes);

// Moves `from` over `to` in one step, replacing `to`, and makes the move durable before it
// returns (the data of `from` and the directory entry reach the disk). False on failure, with
// both files as they were.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a file's data to the disk; false on failure.
bool flush_file_to_disk(const std::filesystem::path& path);

// A temporary name beside `file` that no other writer of it picks, in this process or another:
// the file's name, the process id and a number unique within the process ("prism.json.4242-7.tmp").
// Two writers of one file then never write into each other's temporary.
std::filesystem::path unique_temporary_path(const std::filesystem::path& file);

struct DurableWrite {
    enum class Failure { None, WriteTemporary, Replace };
    Failure failure = Failure::None;
    int error = 0;  // the error number of the failing step
    explicit operator bool() const { return failure == Failure::None; }
};

// The whole replacement: `bytes` into `temporary` (write, flush, fsync), `temporary` renamed over
// `file`, the folder flushed. On failure `file` is as it was and `temporary` is gone.
DurableWrite write_file_durably(const std::filesystem::path& file, const std::filesystem::path& temporary,
                                std::span<const std::byte> bytes);
// The same through a unique temporary name beside the file.
DurableWrite write_file_durably(const std::filesystem::path& file, std::span<const std::byte> bytes);

}  // namespace platform
