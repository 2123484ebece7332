#include "platform/files.h"
#include "../file_reader.h"
#include "../temporary_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

namespace {
bool fsync_path(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

int write_all(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}
}  // namespace

int write_file_to_disk(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    int error = write_all(fd, bytes);
    struct stat status {};
    // Only a regular file is removed: a device or a pipe given as the file stays where it is.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0 && regular) {
        ::unlink(file.c_str());
    }
    return error;
}

bool flush_file_to_disk(const std::filesystem::path& path) { return fsync_path(path, O_RDONLY); }

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!flush_file_to_disk(from)) {
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    const auto folder = to.has_parent_path() ? to.parent_path() : std::filesystem::path(".");
    fsync_path(folder, O_RDONLY | O_DIRECTORY);
    return true;
}

namespace file_reader {

int open_regular(const std::filesystem::path& file, Handle& handle, std::uint64_t& size) {
    // Without O_NONBLOCK the open of a pipe would wait for a writer; a regular file ignores it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return errno;
    }
    struct stat status {};
    int error = 0;
    if (::fstat(fd, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    }
    if (error != 0) {
        ::close(fd);
        return error;
    }
    handle = fd;
    size = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

std::int64_t read_some(Handle handle, void* into, std::size_t count, int& error) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle), into, count);
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

void close(Handle handle) { ::close(static_cast<int>(handle)); }

}  // namespace file_reader

std::filesystem::path unique_temporary_path(const std::filesystem::path& file) {
    static std::atomic<unsigned long long> next{0};
    return temporary_names::numbered(file, ::getpid(), next++);
}

}  // namespace platform
