// Part of every test program of the sanitizer build. While the program's run checks for leaks, a
// system library that is closed stays mapped until the report: the Vulkan loader closes its drivers
// when the last instance goes, SDL its input and video helpers when it quits, and what such a
// library never gave back would then stand in the report as "<unknown module>", which no
// suppression by library name can match. Kept mapped, it keeps its name, and tools/lsan.supp keeps
// system libraries out of the report whichever drivers and devices the machine has. The project's
// own libraries (code mods, test modules) are closed as usual.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string_view>

namespace {

// The leak check is on when the last detect_leaks setting of ASAN_OPTIONS says so (CTest appends
// it for a program's whole run, tools/test.sh turns it off for the single cases).
bool leak_check_on() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options == nullptr) {
        return true;
    }
    const std::string_view text{options};
    const std::string_view key{"detect_leaks="};
    const std::size_t at = text.rfind(key);
    return at == std::string_view::npos || text.substr(at + key.size(), 1) != "0";
}

bool is_system_library(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return false;
    }
    const std::string_view path{map->l_name};
    return path.starts_with("/usr/") || path.starts_with("/lib");
}

using CloseFunction = int (*)(void*);

CloseFunction real_dlclose() {
    static const auto close = reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "dlclose"));
    return close;
}

}  // namespace

// Exported from the program (see tests/support/CMakeLists.txt), so that the libraries' own calls
// come here too.
extern "C" int dlclose(void* handle) {
    if (handle != nullptr && leak_check_on() && is_system_library(handle)) {
        return 0;
    }
    return real_dlclose()(handle);
}
