#pragma once
// Scheduling priority of the calling host thread, relative to the process's normal priority.

namespace platform {

enum class ThreadPriority { Idle, Lowest, Low, Normal, High, Highest };

// Best effort: a host that refuses the change (raising a priority needs privileges on most hosts)
// leaves the thread as it was.
void set_current_thread_priority(ThreadPriority priority);

}  // namespace platform
