#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// Nice levels: Linux schedules each thread by its own nice value.
int nice_level(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Idle:
            return 19;
        case ThreadPriority::Lowest:
            return 10;
        case ThreadPriority::Low:
            return 5;
        case ThreadPriority::High:
            return -5;
        case ThreadPriority::Highest:
            return -10;
        case ThreadPriority::Normal:
            break;
    }
    return 0;
}

}  // namespace

void set_current_thread_priority(ThreadPriority priority) {
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, nice_level(priority));
}

}  // namespace platform
