#include "startup_report.h"

#include "message_window.h"
#include "osemu/errors.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace app {

void show_startup_error(const char* title, const char* text, const std::string& details) {
    std::fprintf(stderr, "%s\n%s\n%s", title, text, details.c_str());
    std::fflush(stderr);
    osemu::append_fatal_log(std::string(title) + "\n" + details);
    // SDL's box needs a helper program that not every desktop has; a window of the program's own
    // shows the message where it cannot.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) != 0) {
        show_message_window(title, text);
    }
}

std::string folder_write_problem(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".velmarch3-write-test";
    errno = 0;
    std::ofstream file(probe, std::ios::binary | std::ios::trunc);
    if (!file) {
        return "Cannot write in " + folder.string() + ": " + std::strerror(errno != 0 ? errno : EACCES) + "\n";
    }
    file.close();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return {};
}

}  // namespace app
