#include "startup_report.h"

#include "message_window.h"
#include "osemu/errors.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <thread>

namespace app {

namespace {
// Static set-up runs on the main thread, the only one that may make a window of the program's own.
const std::thread::id g_main_thread = std::this_thread::get_id();

bool draws_nowhere_by_request() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "dummy" || name == "offscreen";
}

void show_message(const char* title, const char* text) {
    // SDL's box needs a helper program that not every desktop has; a window of the program's own
    // shows the message where it cannot, when the main thread is the one that ends.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) != 0 &&
        std::this_thread::get_id() == g_main_thread) {
        show_message_window(title, text);
    }
}
}  // namespace

void show_startup_error(const char* title, const char* text, const std::string& details) {
    std::fprintf(stderr, "%s\n%s\n%s", title, text, details.c_str());
    std::fflush(stderr);
    osemu::append_fatal_log(std::string(title) + "\n" + details);
    show_message(title, text);
}

void show_fatal_message(std::string_view message) {
    if (draws_nowhere_by_request()) {
        return;
    }
    while (message.ends_with('\n')) {
        message.remove_suffix(1);
    }
    const std::string text =
        std::string(message) + "\n\nThe report is also in " + osemu::kFatalLogName + ", next to the program.";
    show_message(kFatalTitle, text.c_str());
}

void install_fatal_message() { osemu::install_fatal_notice(show_fatal_message); }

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
