#pragma once
// Whole files in and out. A file is read whole within a bound the caller names. It is rewritten
// durably: a temporary beside it is written, made to reach the disk and renamed over the file, so
// a crash at any moment leaves the old or the new file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct FileReadFailure {
    enum class Step {
        Open,     // missing, unreadable, or no regular file (a folder, a pipe, a device)
        Read,     // the read itself failed
        TooLarge  // the file holds more than the bound, or grew past it while it was read
    };
    Step step = Step::Open;
    int error = 0;  // the error number: EISDIR for a folder, EINVAL for another non-regular file, EFBIG
};

// The whole of the regular file `file` as it stands once opened, read in large blocks to its end;
// the file open stays the one read when another writer replaces it meanwhile. Nothing when it
// cannot be opened or read, or when it holds more than `max_bytes`: the read stops one byte past
// the bound, and a folder, a pipe or a device is refused at the open, so no file makes a read hang
// or take more memory than its bound. `failure`, when given, tells why.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file, std::uint64_t max_bytes,
                                                   FileReadFailure* failure = nullptr);
// The same as text, for readers that parse it.
std::optional<std::string> read_text_file(const std::filesystem::path& file, std::uint64_t max_bytes,
                                          FileReadFailure* failure = nullptr);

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
