#include <dlfcn.h>

#include <cstdio>

#include "dynamic_library_host.h"
#include "platform/paths.h"

namespace Prism::dynamic_library_host {

// The renderer is linked into the program, so its module is the executable, which the host layer
// finds from the process itself: the dynamic loader knows the main program only by the name it
// was started with, which may be relative to a working folder changed since.
bool rendererModuleFolder(std::filesystem::path& folder) {
    folder = platform::executable_folder();
    if (folder.empty()) {
        std::fprintf(stderr, "The renderer's module folder cannot be found\n");
        return false;
    }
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
