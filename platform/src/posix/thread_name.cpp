#include "platform/thread_name.h"

#include "named_threads.h"
#include "platform/thread_scratch.h"

#include <pthread.h>

namespace platform {

namespace {
// pthread names hold 15 bytes and a terminator.
constexpr std::size_t kHostNameLimit = 15;
thread_local ThreadScratch<std::string> t_full_name;
// A plain flag, which the fatal-signal handler reads without allocating.
constinit thread_local bool t_named = false;
}  // namespace

bool posix_detail::current_thread_named() { return t_named; }

std::string host_thread_name(std::string_view name) {
    if (name.size() <= kHostNameLimit) {
        return std::string(name);
    }
    // Keep the start and the end: "Game Thread 12" style names differ at their end.
    constexpr std::size_t kTail = 4;
    std::string shortened(name.substr(0, kHostNameLimit - kTail - 1));
    shortened += '~';
    shortened += name.substr(name.size() - kTail);
    return shortened;
}

void set_current_thread_name(std::string_view name) {
    *t_full_name = std::string(name);
    t_named = true;
    pthread_setname_np(pthread_self(), host_thread_name(name).c_str());
}

std::string current_thread_name() { return *t_full_name; }

}  // namespace platform
