#include "../pooled_thread_host.h"

#include <thread>
#include <utility>

namespace platform {

// Windows starts no thread on a stack its caller hands over: a plain thread.
struct PooledThread::Running {
    std::thread thread;
};

PooledThread::Running* pooled_thread_host::start(std::function<void()> body) {
    return new PooledThread::Running{std::thread(std::move(body))};
}

void pooled_thread_host::join_and_free(PooledThread::Running* running) {
    running->thread.join();
    delete running;
}

}  // namespace platform
