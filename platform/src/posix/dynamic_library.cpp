#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

namespace platform {

const char* const kDynamicLibrarySuffix = ".so";

DynamicLibrary DynamicLibrary::open(const std::filesystem::path& path) {
    DynamicLibrary library;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return library;
    }
    // Local binding keeps one mod's symbols from answering another library's lookups.
    library.handle_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library;
}

DynamicLibrary DynamicLibrary::open_system(const std::string& name) {
    DynamicLibrary library;
    library.handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library;
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void* DynamicLibrary::symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

}  // namespace platform
