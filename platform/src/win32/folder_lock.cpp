#include "platform/folder_lock.h"

#include "error_number.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cwctype>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

// The lock is a named mutex of the user's session, named after the folder, rather than a lock on
// the folder itself: a folder opened without sharing could no longer be listed by anyone. The
// system drops the name with the last handle, also when the process crashes. The handle is kept
// in the descriptor: Windows handles hold 32 significant bits, so that every process can pass
// them through a 32-bit integer.
namespace folder_lock {
std::wstring mutex_name(const std::filesystem::path& folder) {
    // Folder names compare without case on Windows: one folder gets one name however it is spelt.
    std::wstring path = folder.wstring();
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (wchar_t character : path) {
        character = character == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(character));
        hash = (hash ^ static_cast<std::uint16_t>(character)) * 0x100000001b3ull;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\Velmarch3.FolderLock.%016llx", static_cast<unsigned long long>(hash));
    return name;
}

HANDLE handle_of(int descriptor) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor)); }

void close(int descriptor) {
    if (descriptor >= 0) {
        CloseHandle(handle_of(descriptor));
    }
}
}  // namespace folder_lock

std::optional<FolderLock> FolderLock::take(const std::filesystem::path& folder, int& error) {
    std::error_code status;
    const auto canonical = std::filesystem::canonical(folder, status);
    if (status) {
        error = status == std::errc::no_such_file_or_directory ? ENOENT
                : status == std::errc::permission_denied       ? EACCES
                                                               : EIO;
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(canonical, status)) {
        error = ENOTDIR;
        return std::nullopt;
    }
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, folder_lock::mutex_name(canonical).c_str());
    if (mutex == nullptr) {
        error = error_number::last();
        return std::nullopt;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        error = EWOULDBLOCK;
        return std::nullopt;
    }
    error = 0;
    return FolderLock{static_cast<int>(reinterpret_cast<std::intptr_t>(mutex))};
}

FolderLock::FolderLock(FolderLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        folder_lock::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() { folder_lock::close(descriptor_); }

}  // namespace platform
