#include <windows.h>

#include <cstdio>

#include "dynamic_library_host.h"

namespace Prism::dynamic_library_host {

namespace dynamic_library_host_win32 {

constexpr DWORD kModuleNameCapacity = 520;

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

}  // namespace dynamic_library_host_win32

bool rendererModuleFolder(std::filesystem::path& folder) {
    using namespace dynamic_library_host_win32;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&rendererModuleFolder), &module)) {
        std::fprintf(stderr, "GetModuleHandleExW failed with error code 0x%lX\n", GetLastError());
        return false;
    }
    wchar_t path[kModuleNameCapacity];
    const DWORD length = GetModuleFileNameW(module, path, kModuleNameCapacity);
    if (length == 0 || length == kModuleNameCapacity) {
        std::fprintf(stderr, "GetModuleFileNameW failed with error code 0x%lX\n", GetLastError());
        return false;
    }
    std::wstring text(path, length);
    // The trailing separator stays: a library's path is the folder's text followed by its name.
    text.erase(text.find_last_of(L"\\/") + 1);
    folder = text;
    return true;
}

bool loadFromFolder(const std::filesystem::path& folder, const std::string& name, bool report) {
    using namespace dynamic_library_host_win32;
    const std::wstring full = folder.native() + wide(name);
    if (LoadLibraryW(full.c_str()) != nullptr) {
        return true;
    }
    if (report) {
        std::fprintf(stderr, "LoadLibraryW with path %ls failed with error code 0x%lX\n", full.c_str(), GetLastError());
    }
    return false;
}

}  // namespace Prism::dynamic_library_host
