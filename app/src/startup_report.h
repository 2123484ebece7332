#pragma once
// Telling the user why the program does not start, while the standard streams still reach them.

#include <filesystem>
#include <string>

namespace app {

// On standard error and in the log the title, the text and `details` (lines, each ending in a
// newline); then a message box with `title` and `text`, or a window of the program's own where the
// system's box cannot be shown.
void show_startup_error(const char* title, const char* text, const std::string& details);

// Why nothing can be written in `folder`, or empty when something can.
std::string folder_write_problem(const std::filesystem::path& folder);

}  // namespace app
