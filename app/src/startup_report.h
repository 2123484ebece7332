#pragma once
// Telling the user why the program does not start or why it ended: on standard error, in the log
// and, for a player who started it from a file manager, in a message box.

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// On standard error and in the log the title, the text and `details` (lines, each ending in a
// newline); then a message box with `title` and `text`, or a window of the program's own where the
// system's box cannot be shown.
void show_startup_error(const char* title, const char* text, const std::string& details);

// A fatal end (the message already on standard error and in the log): a message box with it, where
// a display exists, until the player closes it, from whichever thread ends the program. A video driver that draws nowhere, asked for by
// name, means there is none.
void show_fatal_message(std::string_view message);
constexpr const char* kFatalTitle = "Velmarch-3 has stopped";

// A fatal end on a thread other than the main one hands its message to the main thread, whose loop
// calls this: it shows the message handed to it, if any, until the player closes it, and lets the
// ending thread end the program.
void show_handed_message();

// Every fatal end of the runtime's own (osemu::fatal_exit) shows its message so.
void install_fatal_message();

// Why nothing can be written in `folder`, or empty when something can.
std::string folder_write_problem(const std::filesystem::path& folder);

}  // namespace app
