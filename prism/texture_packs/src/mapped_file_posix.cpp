#include "prism/packs/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Prism {

bool MappedFile::open(const std::filesystem::path& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        std::fprintf(stderr, "open for %s failed with error %d.\n", path.string().c_str(), errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fprintf(stderr, "fstat failed with error %d.\n", S_ISREG(status.st_mode) ? errno : EINVAL);
        close();
        return false;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    if (size_ == 0) {
        // An empty file maps to nothing; the zip reader still sees a valid, empty range.
        return true;
    }
    void* view = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (view == MAP_FAILED) {
        std::fprintf(stderr, "mmap failed with error %d.\n", errno);
        close();
        return false;
    }
    data_ = static_cast<const std::uint8_t*>(view);
    return true;
}

void MappedFile::close() {
    if (data_ != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace Prism
