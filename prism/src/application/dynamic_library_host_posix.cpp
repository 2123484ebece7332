#include <dlfcn.h>

#include <cstdio>

#include "dynamic_library_host.h"

namespace Prism::dynamic_library_host {

bool rendererModuleFolder(std::filesystem::path& folder) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&rendererModuleFolder), &info) == 0 || info.dli_fname == nullptr) {
        std::fprintf(stderr, "dladdr failed to find the renderer's module\n");
        return false;
    }
    folder = std::filesystem::absolute(info.dli_fname).parent_path();
    return true;
}

bool loadFromFolder(const std::filesystem::path& folder, const std::string& name, bool report) {
    const std::filesystem::path full = folder / name;
    // Never closed: the libraries stay loaded for the life of the process.
    if (dlopen(full.c_str(), RTLD_NOW) != nullptr) {
        return true;
    }
    if (report) {
        std::fprintf(stderr, "dlopen with path %s failed: %s\n", full.c_str(), dlerror());
    }
    return false;
}

}  // namespace Prism::dynamic_library_host
