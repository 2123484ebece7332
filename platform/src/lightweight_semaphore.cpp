#include "platform/lightweight_semaphore.h"

#include "platform/process.h"

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Tells the processor the thread is spinning, so it leaves the core's shared resources to its
// sibling and does not mis-speculate the loop's exit.
inline void spin_pause() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

// Tries between two looks at the clock: a look costs about as much as a few tries.
constexpr int kTriesPerClockRead = 16;

}  // namespace

LightweightSemaphore::LightweightSemaphore(std::int64_t initial, Spin spin)
    : count_(initial), spinning_can_help_(spin == Spin::WhenProcessorsAllow && usable_processor_count() > 1) {}

std::chrono::nanoseconds LightweightSemaphore::spin_allowance() const {
    return spinning_can_help_ ? kSpinTime : std::chrono::nanoseconds{0};
}

bool LightweightSemaphore::try_wait() {
    std::int64_t old = count_.load(std::memory_order_relaxed);
    while (old > 0) {
        if (count_.compare_exchange_weak(old, old - 1, std::memory_order_acquire, std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

void LightweightSemaphore::wait() {
    if (!try_wait()) {
        wait_with_partial_spinning(std::chrono::microseconds{0}, false);
    }
}

bool LightweightSemaphore::wait_for(std::chrono::microseconds timeout) {
    return try_wait() || wait_with_partial_spinning(timeout, true);
}

bool LightweightSemaphore::wait_with_partial_spinning(std::chrono::microseconds timeout, bool has_timeout) {
    const std::chrono::nanoseconds allowance = spin_allowance();
    if (allowance.count() > 0) {
        const auto end = std::chrono::steady_clock::now() + allowance;
        do {
            for (int tries = 0; tries < kTriesPerClockRead; ++tries) {
                if (try_wait()) {
                    return true;
                }
                spin_pause();
            }
        } while (std::chrono::steady_clock::now() < end);
    }
    const std::int64_t old = count_.fetch_sub(1, std::memory_order_acquire);
    if (old > 0) {
        return true;
    }
    if (!has_timeout) {
        sema_.wait();
        return true;
    }
    if (timeout.count() > 0 && sema_.wait_for(timeout)) {
        return true;
    }
    // Timed out: take the decrement back, unless a signal counted us meanwhile, in which case the
    // operating-system semaphore holds our release and must be consumed.
    for (;;) {
        std::int64_t current = count_.load(std::memory_order_acquire);
        if (current >= 0) {
            sema_.wait();
            return true;
        }
        if (count_.compare_exchange_strong(current, current + 1, std::memory_order_relaxed)) {
            return false;
        }
    }
}

void LightweightSemaphore::signal(std::int64_t count) {
    const std::int64_t old = count_.fetch_add(count, std::memory_order_release);
    const std::int64_t to_release = -old < count ? -old : count;
    if (to_release > 0) {
        sema_.signal(static_cast<int>(to_release));
    }
}

}  // namespace platform
