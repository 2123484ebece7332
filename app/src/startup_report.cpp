#include "startup_report.h"

#include "message_window.h"
#include "osemu/errors.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace app {

namespace {
// Static set-up runs on the main thread, the one whose windows every desktop accepts.
const std::thread::id g_main_thread = std::this_thread::get_id();

// How long a thread that ends the program waits for the main thread to take its message before it
// opens the window itself: the main thread's loop looks every millisecond or so; a main thread
// busy elsewhere (still making the game's window, say) is not waited for.
constexpr auto kHandOffWait = std::chrono::milliseconds(400);

// The message one ending thread hands to the main thread.
struct HandedMessage {
    enum class Step { None, Offered, Taken, Shown };
    std::mutex mutex;
    std::condition_variable changed;
    Step step = Step::None;
    const char* title = nullptr;
    const char* text = nullptr;
};
HandedMessage g_handed;

bool draws_nowhere_by_request() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "dummy" || name == "offscreen";
}

// True once the main thread has shown the message and the player closed it; false when it did not
// take it in time (withdrawn, so it never shows it later) or another thread's message is already
// on its way.
bool hand_to_main_thread(const char* title, const char* text) {
    std::unique_lock lock(g_handed.mutex);
    if (g_handed.step != HandedMessage::Step::None) {
        // The program ends with the first message; a second one waits with it.
        g_handed.changed.wait(lock, [] { return g_handed.step == HandedMessage::Step::Shown; });
        return true;
    }
    g_handed.step = HandedMessage::Step::Offered;
    g_handed.title = title;
    g_handed.text = text;
    if (!g_handed.changed.wait_for(lock, kHandOffWait, [] { return g_handed.step != HandedMessage::Step::Offered; })) {
        g_handed.step = HandedMessage::Step::None;
        return false;
    }
    g_handed.changed.wait(lock, [] { return g_handed.step == HandedMessage::Step::Shown; });
    return true;
}

void show_message(const char* title, const char* text) {
    // SDL's box needs a helper program that not every desktop has; a window of the program's own
    // shows the message where it cannot: on the main thread, which the ending thread hands it to,
    // or on the ending thread itself when the main thread does not take it. Off the main thread
    // SDL's box is left out but on Windows, whose box is the system's: on X11 SDL forks the
    // process to open its display, and a fork taken while the game's threads run inherits any
    // lock one of them holds (the allocator's, the display library's) and can wait on it forever,
    // holding the program's end with it.
    const bool main_thread = std::this_thread::get_id() == g_main_thread;
#if defined(_WIN32)
    const bool sdl_box = true;
#else
    const bool sdl_box = main_thread;
#endif
    if (sdl_box && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0) {
        return;
    }
    if (!main_thread && hand_to_main_thread(title, text)) {
        return;
    }
    show_message_window(title, text);
}
}  // namespace

void show_handed_message() {
    const char* title = nullptr;
    const char* text = nullptr;
    {
        std::lock_guard lock(g_handed.mutex);
        if (g_handed.step != HandedMessage::Step::Offered) {
            return;
        }
        g_handed.step = HandedMessage::Step::Taken;
        title = g_handed.title;
        text = g_handed.text;
    }
    g_handed.changed.notify_all();
    show_message_window(title, text);
    {
        std::lock_guard lock(g_handed.mutex);
        g_handed.step = HandedMessage::Step::Shown;
    }
    g_handed.changed.notify_all();
}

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
