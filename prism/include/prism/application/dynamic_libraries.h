// The shader compiler's libraries, loaded from the renderer's own folder before any graphics work
// starts. Only Windows has any (the DirectX shader compiler, which builds the specialised raster
// shaders for Direct3D 12); elsewhere the compilers are linked in and the list is empty.
#pragma once

#include <string>
#include <vector>

namespace Prism {

struct DynamicLibrary {
    std::string name;
    bool required = true;
};

// On Windows "dxil.dll" (the validator) first, then "dxcompiler.dll"; empty elsewhere.
const std::vector<DynamicLibrary>& dynamicLibraries();

// Loads each library of the list, in order, from the folder of the module that holds the
// renderer (in this program the executable's folder). False, with a line on the error stream,
// when that folder cannot be found or a required library does not load; the later libraries are
// then not tried. A missing optional library is skipped. Loaded libraries stay loaded.
bool loadDynamicLibraries(const std::vector<DynamicLibrary>& libraries = dynamicLibraries());

}  // namespace Prism
