#include "prism/application/thread_utilities.h"

#include "platform/thread_name.h"

namespace Prism {

void setCurrentThreadName(std::string_view name) { platform::set_current_thread_name(name); }

void setCurrentThreadPriority(ThreadPriority priority) { platform::set_current_thread_priority(priority); }

Timestamp currentTimestamp() { return std::chrono::steady_clock::now(); }

int64_t elapsedMicroseconds(Timestamp since) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(currentTimestamp() - since).count() / 1000;
}

}  // namespace Prism
