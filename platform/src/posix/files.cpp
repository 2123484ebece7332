#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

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
}  // namespace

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

}  // namespace platform
