#pragma once
// Names of host threads. Hosts limit the length of a thread's name (15 bytes for pthreads); the
// host gets a shortened name while the full one stays readable for diagnostics.

#include <string>
#include <string_view>

namespace platform {

void set_current_thread_name(std::string_view name);

// The full name last given to the calling thread (empty when it was never named).
std::string current_thread_name();

// The name the host actually shows for `name`.
std::string host_thread_name(std::string_view name);

}  // namespace platform
