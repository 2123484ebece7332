#pragma once
// Ending the process, redirecting its standard output, the processors it may run on, the local
// time, and whether the system under it is Wine.

#include <ctime>
#include <filesystem>

namespace platform {

// Ends the process at once with `status`: no static destructors, no atexit handlers.
[[noreturn]] void quick_exit(int status);

// Reopens standard output on `target`; false when that failed. Standard error is left alone: the
// program's fatal reports are meant to be read there.
bool redirect_standard_output(const std::filesystem::path& target);

// How many processors the process may run on now (its affinity, not the machine's count); at least 1.
unsigned usable_processor_count();

// The calendar time `when` in the local time zone, safe to ask from any thread at once (the C
// library's own localtime shares one result among all threads).
std::tm local_time(std::time_t when);

// Whether this Windows program runs under Wine, whose ntdll exports wine_get_version; asked once
// and kept for the process. Always false off Windows.
bool runs_under_wine();

}  // namespace platform
