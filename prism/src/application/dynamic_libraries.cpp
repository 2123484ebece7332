#include "prism/application/dynamic_libraries.h"

#include "dynamic_library_host.h"

namespace Prism {

const std::vector<DynamicLibrary>& dynamicLibraries() {
#if defined(_WIN32)
    static const std::vector<DynamicLibrary> libraries = {{"dxil.dll", true}, {"dxcompiler.dll", true}};
#else
    static const std::vector<DynamicLibrary> libraries;
#endif
    return libraries;
}

bool loadDynamicLibraries(const std::vector<DynamicLibrary>& libraries) {
    std::filesystem::path folder;
    if (!dynamic_library_host::rendererModuleFolder(folder)) {
        return false;
    }
    for (const DynamicLibrary& library : libraries) {
        if (!dynamic_library_host::loadFromFolder(folder, library.name, library.required) && library.required) {
            return false;
        }
    }
    return true;
}

}  // namespace Prism
