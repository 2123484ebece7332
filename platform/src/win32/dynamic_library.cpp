#include "platform/dynamic_library.h"

#include <windows.h>

#include <system_error>
#include <utility>

#include "wide_text.h"

namespace platform {

const char* const kDynamicLibrarySuffix = ".dll";

namespace dynamic_library {
HMODULE module_of(void* handle) { return static_cast<HMODULE>(handle); }
}  // namespace dynamic_library

namespace dynamic_library {
// A failed load shows no dialog box: the caller reports it.
void* load_quietly(const wchar_t* path, DWORD flags) {
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(path, nullptr, flags);
    SetErrorMode(before);
    return module;
}
}  // namespace dynamic_library

DynamicLibrary DynamicLibrary::open(const std::filesystem::path& path) {
    DynamicLibrary library;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return library;
    }
    // The libraries a mod's library needs are looked for beside it first, not beside the program.
    library.handle_ = dynamic_library::load_quietly(absolute.c_str(), LOAD_WITH_ALTERED_SEARCH_PATH);
    return library;
}

DynamicLibrary DynamicLibrary::open_system(const std::string& name) {
    DynamicLibrary library;
    library.handle_ = dynamic_library::load_quietly(wide_text::from_utf8(name).c_str(), LOAD_LIBRARY_SEARCH_SYSTEM32);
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
