#include "platform/pooled_thread.h"

#include "pooled_thread_host.h"

#include <exception>
#include <system_error>
#include <utility>

namespace platform {

PooledThread::PooledThread(std::function<void()> body) : running_(pooled_thread_host::start(std::move(body))) {}

PooledThread::PooledThread(PooledThread&& other) noexcept : running_(std::exchange(other.running_, nullptr)) {}

PooledThread& PooledThread::operator=(PooledThread&& other) noexcept {
    if (joinable()) {
        std::terminate();
    }
    running_ = std::exchange(other.running_, nullptr);
    return *this;
}

PooledThread::~PooledThread() {
    if (joinable()) {
        std::terminate();
    }
}

void PooledThread::join() {
    if (!joinable()) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "No thread to join");
    }
    pooled_thread_host::join_and_free(running_);
    running_ = nullptr;
}

}  // namespace platform
