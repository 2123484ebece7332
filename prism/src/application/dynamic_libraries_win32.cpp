#include <windows.h>

#include <cstdio>

#include "prism/application/dynamic_libraries.h"

namespace Prism {

namespace dynamic_libraries_win32 {

constexpr DWORD kModuleNameCapacity = 520;

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

}  // namespace dynamic_libraries_win32

const std::vector<DynamicLibrary>& dynamicLibraries() {
    static const std::vector<DynamicLibrary> libraries = {{"dxil.dll", true}, {"dxcompiler.dll", true}};
    return libraries;
}

bool loadDynamicLibraries() {
    using namespace dynamic_libraries_win32;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&loadDynamicLibraries), &module)) {
        std::fprintf(stderr, "GetModuleHandleExW failed with error code 0x%lX\n", GetLastError());
        return false;
    }
    wchar_t path[kModuleNameCapacity];
    const DWORD length = GetModuleFileNameW(module, path, kModuleNameCapacity);
    if (length == 0 || length == kModuleNameCapacity) {
        std::fprintf(stderr, "GetModuleFileNameW failed with error code 0x%lX\n", GetLastError());
        return false;
    }
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    for (const DynamicLibrary& library : dynamicLibraries()) {
        const std::wstring full = folder + wide(library.name);
        if (LoadLibraryW(full.c_str()) == nullptr && library.required) {
            std::fprintf(stderr, "LoadLibraryW with path %ls failed with error code 0x%lX\n", full.c_str(),
                         GetLastError());
            return false;
        }
    }
    return true;
}

}  // namespace Prism
