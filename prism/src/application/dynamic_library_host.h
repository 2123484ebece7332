// The host's half of loading the renderer's libraries: where the renderer's module lies and how
// one library file is loaded there (Win32 or POSIX, one file each).
#pragma once

#include <filesystem>
#include <string>

namespace Prism::dynamic_library_host {

// The folder of the module that holds the renderer's code; false, with a line on the error
// stream, when the host cannot tell.
bool rendererModuleFolder(std::filesystem::path& folder);

// Loads the library `name` from `folder` for the rest of the process's life. A library that does
// not load is named with its full path on the error stream when `report` is set.
bool loadFromFolder(const std::filesystem::path& folder, const std::string& name, bool report);

}  // namespace Prism::dynamic_library_host
