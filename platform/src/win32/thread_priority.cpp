#include "platform/thread_priority.h"

#include <windows.h>

namespace platform {

namespace thread_priority {
int priority_level(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Idle:
            return THREAD_PRIORITY_IDLE;
        case ThreadPriority::Lowest:
            return THREAD_PRIORITY_LOWEST;
        case ThreadPriority::Low:
            return THREAD_PRIORITY_BELOW_NORMAL;
        case ThreadPriority::High:
            return THREAD_PRIORITY_ABOVE_NORMAL;
        case ThreadPriority::Highest:
            return THREAD_PRIORITY_HIGHEST;
        case ThreadPriority::Normal:
            break;
    }
    return THREAD_PRIORITY_NORMAL;
}
}  // namespace thread_priority

void set_current_thread_priority(ThreadPriority priority) {
    SetThreadPriority(GetCurrentThread(), thread_priority::priority_level(priority));
}

}  // namespace platform
