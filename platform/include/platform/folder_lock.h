#pragma once
// A lock on a folder that one process at a time holds: the program takes it on its folder at
// start, so a second copy started from the same folder finds it taken instead of writing the same
// settings and saves. The operating system drops it when the process ends, also when it crashes.

#include <filesystem>
#include <optional>

namespace platform {

class FolderLock {
public:
    // The lock, or nothing with `error` set: EWOULDBLOCK when another holder has it (another
    // process, or another FolderLock of this one), else why the folder could not be opened.
    static std::optional<FolderLock> take(const std::filesystem::path& folder, int& error);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace platform
