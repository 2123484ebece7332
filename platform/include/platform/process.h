#pragma once
// Ending the process and redirecting its standard streams.

#include <filesystem>

namespace platform {

// Ends the process at once with `status`: no static destructors, no atexit handlers.
[[noreturn]] void quick_exit(int status);

// Reopens standard output and standard error on `target`; false when either failed.
bool redirect_standard_streams(const std::filesystem::path& target);

}  // namespace platform
