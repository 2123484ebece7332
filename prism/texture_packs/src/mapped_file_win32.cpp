// windows.h's macros stay out of the batches around this file: it compiles alone.
#include "prism/packs/mapped_file.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace Prism {

namespace {

std::string printable(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

bool MappedFile::open(const std::filesystem::path& path) {
    close();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "CreateFileW for %s failed with error %lu.\n", printable(path).c_str(), GetLastError());
        return false;
    }
    file_ = file;
    // A folder or a device is no pack file.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || GetFileSizeEx(file, &size) == FALSE) {
        std::fprintf(stderr, "GetFileSizeEx failed with error %lu.\n",
                     GetFileType(file) != FILE_TYPE_DISK ? ERROR_INVALID_PARAMETER : GetLastError());
        close();
        return false;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    if (size_ == 0) {
        // An empty file maps to nothing (Windows refuses the mapping); the zip reader still sees a
        // valid, empty range.
        return true;
    }
    mapping_ = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping_ == nullptr) {
        std::fprintf(stderr, "CreateFileMappingW failed with error %lu.\n", GetLastError());
        close();
        return false;
    }
    const void* view = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) {
        std::fprintf(stderr, "MapViewOfFile failed with error %lu.\n", GetLastError());
        close();
        return false;
    }
    data_ = static_cast<const std::uint8_t*>(view);
    return true;
}

void MappedFile::close() {
    if (data_ != nullptr) {
        UnmapViewOfFile(data_);
    }
    if (mapping_ != nullptr) {
        CloseHandle(mapping_);
    }
    if (file_ != nullptr) {
        CloseHandle(file_);
    }
    file_ = nullptr;
    mapping_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace Prism
