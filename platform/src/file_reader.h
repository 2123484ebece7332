#pragma once
// What a whole-file read needs of the host: a regular file opened for reading, and reads from it.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform::file_reader {

using Handle = std::intptr_t;

// Opens `file` for reading; 0 with the handle and the size the file has now, else the error
// number: EISDIR for a folder, EINVAL for anything else that is not a regular file. A pipe
// without a writer is refused at once, never waited for.
int open_regular(const std::filesystem::path& file, Handle& handle, std::uint64_t& size);

// Up to `count` bytes into `into`: the number read, 0 at the end of the file, -1 with `error` set.
std::int64_t read_some(Handle handle, void* into, std::size_t count, int& error);

void close(Handle handle);

}  // namespace platform::file_reader
