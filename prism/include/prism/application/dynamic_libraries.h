// The shader compiler's libraries, loaded from the renderer's own folder before any graphics work
// starts (Windows only: elsewhere the renderer needs none).
#pragma once

#include <string>
#include <vector>

namespace Prism {

struct DynamicLibrary {
    std::string name;
    bool required = true;
};

// "dxil.dll" (the validator) first, then "dxcompiler.dll".
const std::vector<DynamicLibrary>& dynamicLibraries();

// False, with a line on the error stream, when the module's folder cannot be found or a required
// library does not load; the later libraries are then not tried. Loaded libraries stay loaded.
bool loadDynamicLibraries();

}  // namespace Prism
