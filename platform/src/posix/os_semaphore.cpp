#include "platform/os_semaphore.h"

#include <semaphore.h>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace platform {

struct OsSemaphore::Impl {
    sem_t sem;
};

OsSemaphore::OsSemaphore() : impl_(std::make_unique<Impl>()) {
    if (sem_init(&impl_->sem, 0, 0) != 0) {
        throw std::system_error(errno, std::generic_category(), "sem_init");
    }
}

OsSemaphore::~OsSemaphore() { sem_destroy(&impl_->sem); }

void OsSemaphore::wait() {
    while (sem_wait(&impl_->sem) != 0 && errno == EINTR) {
    }
}

bool OsSemaphore::wait_for(std::chrono::microseconds timeout) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long total_ns = deadline.tv_nsec + static_cast<long long>(timeout.count()) * 1000;
    deadline.tv_sec += static_cast<time_t>(total_ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(total_ns % 1000000000);
    for (;;) {
        if (sem_clockwait(&impl_->sem, CLOCK_MONOTONIC, &deadline) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

void OsSemaphore::signal(int count) {
    for (int i = 0; i < count; ++i) {
        sem_post(&impl_->sem);
    }
}

}  // namespace platform
