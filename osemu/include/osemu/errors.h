#pragma once
// Fatal error reporting. The program sends its standard streams to the null device, so every
// fatal message is also appended to the log file in the program folder: a user who sees the game
// close can learn why.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace osemu {

constexpr const char* kFatalLogName = "velmarch3.log";

using ErrorCallback = std::function<void(const std::string& text)>;

// Writes the text and a newline to standard error, logs it, then calls the application's error
// callback (which in the program ends the process with exit code 80). On a guest thread after the
// quit it is only a notice, and the thread ends (throws thread_terminated): the quit's exit status
// stands. The same holds for error_exit and fatal_exit.
void report_error(std::string_view text);

// Writes the text and a newline to standard error and logs it, and the program goes on: for damaged
// data the game steps around, where ending the program would lose the player's game for nothing.
void report_notice(std::string_view text);

// Writes "Exiting with exit status ..." and ends the process at once with `status`.
[[noreturn]] void error_exit(const char* file, int line, const char* function, int status);

// Writes `message` as given to standard error, logs it and ends the process at once.
[[noreturn]] void fatal_exit(std::string_view message, int status);

// The status of a fatal error of the game's own code (a heap it cannot do without exhausted, say).
constexpr int kFatalErrorStatus = 80;

// Appends one entry to the log (no-op while no program folder is set), from any thread. The first
// entry of a run (of a process, per program folder) opens the run with kLogRunStart and the time,
// keeping of the earlier runs the newest that start within the log's last kEarlierRunsBytes; a run
// writes no more than kRunBytes, then one line that says the log is full.
void append_fatal_log(std::string_view text);
constexpr const char* kLogRunStart = "==== Velmarch-3 started ";

// Appends a developer's notice (what the native systems do not cover yet, say) to the log only
// while kDeveloperLogVariable is set in the environment: a player's log says what happened to them.
void append_developer_log(std::string_view text);
constexpr const char* kDeveloperLogVariable = "VELM_DEVELOPER_LOG";
constexpr std::size_t kEarlierRunsBytes = 192 * 1024;
constexpr std::size_t kRunBytes = 64 * 1024;

// Runs `body`; an exception escaping it is logged with `where` before the process ends, instead
// of a silent terminate.
void run_logging_escapes(std::string_view where, const std::function<void()>& body);

void install_error_callback(ErrorCallback callback);

// What shows a fatal end to a player who has no console before them (the program's message box);
// run by fatal_exit and error_exit on the ending thread, after standard error and the log have the
// message, before the process ends. None by default.
using FatalNotice = void (*)(std::string_view message);
void install_fatal_notice(FatalNotice notice);

}  // namespace osemu
