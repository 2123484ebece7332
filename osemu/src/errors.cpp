#include "osemu/errors.h"

#include "osemu/runtime_services.h"
#include "osemu/threads.h"
#include "platform/process.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace osemu {

namespace {
std::mutex g_error_mutex;
ErrorCallback g_error_callback;
std::atomic<FatalNotice> g_fatal_notice{nullptr};

// A guest thread that meets a fatal condition after the user quit (it was still finishing the
// stretch it ran when the quit came) ends there: the quit's exit status stands and the report
// stays in the log as a notice. Ending the thread is what the process end would have done to it.
void end_guest_thread_after_quit(std::string_view text) {
    if (current_guest_thread() != 0 && exit_requested()) {
        report_notice(text.ends_with('\n') ? text.substr(0, text.size() - 1) : text);
        throw thread_terminated{};
    }
}
}  // namespace

void install_error_callback(ErrorCallback callback) {
    std::lock_guard lock(g_error_mutex);
    g_error_callback = std::move(callback);
}

void report_notice(std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    append_fatal_log(text);
}

void report_error(std::string_view text) {
    end_guest_thread_after_quit(text);
    report_notice(text);
    ErrorCallback callback;
    {
        std::lock_guard lock(g_error_mutex);
        callback = g_error_callback;
    }
    if (callback) {
        callback(std::string(text));
    }
}

void install_fatal_notice(FatalNotice notice) { g_fatal_notice.store(notice); }

void error_exit(const char* file, int line, const char* function, int status) {
    // No fixed buffer: the source path is as long as the checkout's.
    fatal_exit("Exiting with exit status '" + std::to_string(status) + "'. Function " + function + ", at file " + file +
                   ":" + std::to_string(line) + "\n",
               status);
}

void fatal_exit(std::string_view message, int status) {
    end_guest_thread_after_quit(message);
    std::fprintf(stderr, "%.*s", static_cast<int>(message.size()), message.data());
    append_fatal_log(message);
    if (const FatalNotice notice = g_fatal_notice.load()) {
        notice(message);
    }
    platform::quick_exit(status);
}

void run_logging_escapes(std::string_view where, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::string text = "Unhandled exception in ";
        text += where;
        text += ": ";
        text += e.what();
        std::fprintf(stderr, "%s\n", text.c_str());
        append_fatal_log(text);
        throw;
    } catch (...) {
        std::string text = "Unhandled exception of unknown type in ";
        text += where;
        std::fprintf(stderr, "%s\n", text.c_str());
        append_fatal_log(text);
        throw;
    }
}

}  // namespace osemu
