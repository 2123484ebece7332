#pragma once
// A host thread for threads that come and go by the dozen (a guest thread ends at every reset and
// its successor starts at once): on POSIX hosts its stack and its signal stack come from a pool the
// process keeps, and a joined thread hands them back. Starting one then maps no memory, and the
// stack pages its predecessor touched are still there, where a fresh thread's stack (and the one
// the C library caches, which it discards at the thread's end) takes a page fault for each.
// Each thread is still a thread of its own: its thread-local objects start afresh. On Windows it
// is a plain thread.

#include <functional>

namespace platform {

class PooledThread {
public:
    PooledThread() = default;
    // Runs `body` on a new thread; an exception leaving `body` ends the process, as with
    // std::thread. Throws std::system_error when no thread can be started.
    explicit PooledThread(std::function<void()> body);
    PooledThread(PooledThread&&) noexcept;
    PooledThread& operator=(PooledThread&&) noexcept;
    PooledThread(const PooledThread&) = delete;
    PooledThread& operator=(const PooledThread&) = delete;
    // A thread never joined ends the process, as with std::thread.
    ~PooledThread();

    bool joinable() const { return running_ != nullptr; }
    // Waits for the thread's end; its stacks go back to the pool.
    void join();

    struct Running;  // the host's record of a started thread

private:
    Running* running_ = nullptr;
};

}  // namespace platform
