#include "platform/known_folders.h"

#include <windows.h>

// After windows.h, whose types they use.
#include <knownfolders.h>
#include <shlobj.h>

namespace platform {

std::filesystem::path local_application_data_folder() {
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) {
        path = folder;
    }
    // The text is the caller's to free, also when the call failed.
    CoTaskMemFree(folder);
    return path;
}

}  // namespace platform
