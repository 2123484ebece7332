#include "platform/paths.h"

#include <windows.h>

#include <string>

namespace platform {

std::filesystem::path executable_path() {
    // GetModuleFileNameW truncates silently: grow until the whole path fits (long paths reach 32767).
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::wstring path(capacity, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), capacity);
        if (length == 0) {
            return {};
        }
        if (length < capacity) {
            path.resize(length);
            return path;
        }
    }
    return {};
}

std::filesystem::path executable_folder() { return executable_path().parent_path(); }

std::filesystem::path null_device() { return "NUL"; }

}  // namespace platform
