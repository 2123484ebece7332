#include "platform/files.h"
#include "../file_reader.h"
#include "../temporary_names.h"

#include "error_number.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace platform {

namespace files {
// Another program (a virus scanner, the search indexer) may hold the replaced file open for a
// moment, and so may another writer's rename; the replacement is tried again for about a quarter
// of a second before it fails.
constexpr int kReplaceAttempts = 50;
constexpr DWORD kReplacePause = 5;

bool write_all(HANDLE file, std::span<const std::byte> bytes, int& error) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            error = error_number::last();
            return false;
        }
        bytes = bytes.subspan(written);
    }
    if (!FlushFileBuffers(file)) {
        error = error_number::last();
        return false;
    }
    return true;
}

bool retried_after_busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// One rename in place of the file, which reaches the disk before the call returns. ReplaceFileW
// is not used: it is several steps (and under Wine it removed a folder standing at the target).
DWORD replace_once(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS
                                                                                                     : GetLastError();
}

bool is_folder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
}  // namespace files

int write_file_to_disk(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return error_number::last();
    }
    int error = 0;
    files::write_all(handle, bytes, error);
    // Only a file on a disk is removed: a device given as the file stays where it is.
    const bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
    if (!CloseHandle(handle) && error == 0) {
        error = error_number::last();
    }
    if (error != 0 && on_disk) {
        DeleteFileW(file.c_str());
    }
    return error;
}

bool flush_file_to_disk(const std::filesystem::path& path) {
    // FlushFileBuffers needs a handle with write access.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = error_number::last();
        return false;
    }
    const bool flushed = FlushFileBuffers(handle) != 0;
    if (!flushed) {
        errno = error_number::last();
    }
    CloseHandle(handle);
    return flushed;
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!flush_file_to_disk(from)) {
        return false;
    }
    // A folder in the file's place is refused at once, as a rename over it is on POSIX hosts.
    if (files::is_folder(to)) {
        errno = EISDIR;
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < files::kReplaceAttempts; ++attempt) {
        error = files::replace_once(from, to);
        if (error == ERROR_SUCCESS) {
            return true;
        }
        if (!files::retried_after_busy(error)) {
            break;
        }
        Sleep(files::kReplacePause);
    }
    errno = error_number::from_win32(error);
    return false;
}

namespace file_reader {

int open_regular(const std::filesystem::path& file, Handle& handle, std::uint64_t& size) {
    // Shared as a POSIX open is: another program may write, rename or remove the file meanwhile.
    const HANDLE opened =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const int error = error_number::last();
        return files::is_folder(file) ? EISDIR : error;
    }
    LARGE_INTEGER length{};
    int error = 0;
    if (GetFileType(opened) != FILE_TYPE_DISK) {
        error = EINVAL;
    } else if (!GetFileSizeEx(opened, &length)) {
        error = error_number::last();
    }
    if (error != 0) {
        CloseHandle(opened);
        return error;
    }
    handle = reinterpret_cast<Handle>(opened);
    size = static_cast<std::uint64_t>(length.QuadPart);
    return 0;
}

std::int64_t read_some(Handle handle, void* into, std::size_t count, int& error) {
    const DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), into, chunk, &got, nullptr)) {
        error = error_number::last();
        return -1;
    }
    return got;
}

void close(Handle handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace file_reader

std::filesystem::path unique_temporary_path(const std::filesystem::path& file) {
    static std::atomic<unsigned long long> next{0};
    return temporary_names::numbered(file, GetCurrentProcessId(), next++);
}

}  // namespace platform
