#pragma once
// A plain counting semaphore of the host operating system.

#include <chrono>
#include <memory>

namespace platform {

class OsSemaphore {
public:
    OsSemaphore();
    ~OsSemaphore();
    OsSemaphore(const OsSemaphore&) = delete;
    OsSemaphore& operator=(const OsSemaphore&) = delete;

    void wait();
    // False when the time-out passed first.
    bool wait_for(std::chrono::microseconds timeout);
    void signal(int count = 1);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
