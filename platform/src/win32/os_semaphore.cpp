#include "platform/os_semaphore.h"

#include <windows.h>

#include <climits>
#include <system_error>

namespace platform {

struct OsSemaphore::Impl {
    HANDLE semaphore;
};

OsSemaphore::OsSemaphore() : impl_(std::make_unique<Impl>()) {
    impl_->semaphore = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
    if (impl_->semaphore == nullptr) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateSemaphoreW");
    }
}

OsSemaphore::~OsSemaphore() { CloseHandle(impl_->semaphore); }

void OsSemaphore::wait() { WaitForSingleObject(impl_->semaphore, INFINITE); }

bool OsSemaphore::wait_for(std::chrono::microseconds timeout) {
    // Whole milliseconds, rounded up: a wait never ends before the time it was given. INFINITE is
    // one past the longest finite wait.
    const long long milliseconds = (timeout.count() + 999) / 1000;
    const DWORD limit = milliseconds >= static_cast<long long>(INFINITE) ? INFINITE - 1
                        : milliseconds < 0                               ? 0
                                                                         : static_cast<DWORD>(milliseconds);
    return WaitForSingleObject(impl_->semaphore, limit) == WAIT_OBJECT_0;
}

void OsSemaphore::signal(int count) {
    if (count > 0) {
        ReleaseSemaphore(impl_->semaphore, count, nullptr);
    }
}

}  // namespace platform
