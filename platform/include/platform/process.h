#pragma once
// Ending the process, redirecting its standard streams, and the processors it may run on.

#include <filesystem>

namespace platform {

// Ends the process at once with `status`: no static destructors, no atexit handlers.
[[noreturn]] void quick_exit(int status);

// Reopens standard output and standard error on `target`; false when either failed.
bool redirect_standard_streams(const std::filesystem::path& target);

// How many processors the process may run on now (its affinity, not the machine's count); at least 1.
unsigned usable_processor_count();

}  // namespace platform
