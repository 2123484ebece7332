#include "platform/dynamic_library.h"

#include <windows.h>

#include <system_error>
#include <utility>

namespace platform {

const char* const kDynamicLibrarySuffix = ".dll";

namespace dynamic_library {
HMODULE module_of(void* handle) { return static_cast<HMODULE>(handle); }
}  // namespace dynamic_library

DynamicLibrary DynamicLibrary::open(const std::filesystem::path& path) {
    DynamicLibrary library;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return library;
    }
    // The libraries a mod's library needs are looked for beside it first, not beside the program.
    // A failed load shows no dialog box: the caller reports it.
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    library.handle_ = LoadLibraryExW(absolute.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(before);
    return library;
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) {
            FreeLibrary(dynamic_library::module_of(handle_));
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr) {
        FreeLibrary(dynamic_library::module_of(handle_));
    }
}

void* DynamicLibrary::symbol(const char* name) const {
    return handle_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(dynamic_library::module_of(handle_), name))
                              : nullptr;
}

}  // namespace platform
