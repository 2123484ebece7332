#pragma once
// What each host does for a pooled thread: start one, and wait for its end and free its record.

#include "platform/pooled_thread.h"

namespace platform::pooled_thread_host {

struct ThreadStackBlock;  // the POSIX hosts' stacks of a thread

PooledThread::Running* start(std::function<void()> body);
void join_and_free(PooledThread::Running* running);

}  // namespace platform::pooled_thread_host
