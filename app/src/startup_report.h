#pragma once
// Telling the user why the program does not start, while the standard streams still reach them.

#include <filesystem>
#include <string>

namespace app {

// A message box with `title` and `text` where one can be shown; on standard error and in the log
// the title, the text and `details` (lines, each ending in a newline).
void show_startup_error(const char* title, const char* text, const std::string& details);

// Why nothing can be written in `folder`, or empty when something can.
std::string folder_write_problem(const std::filesystem::path& folder);

}  // namespace app
