#pragma once
// The OS emulation's counting semaphore: a signed atomic count in front of an operating-system
// semaphore. A waiter spins for a while before it blocks, so hand-overs between busy threads rarely
// enter the kernel; a signal touches the kernel only when a waiter is counted.
//
// Spinning only pays while the signalling thread runs on another processor. A semaphore made while
// the process may run on one processor never spins (the spin would only delay the thread it waits
// for); otherwise every wait re-tries kSpinCount times. The allowance does not shrink after a wait
// that blocked: a guest thread's hand-overs come in bursts after idle waits, and a spin cut down by
// the idle waits missed the burst, costing two context switches a round trip.

#include "platform/os_semaphore.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

class LightweightSemaphore {
public:
    static constexpr int kSpinCount = 10000;

    // Whether a waiter may spin at all. A thread that serves others (a queue of work, a one-off
    // reply) gains little from a spin and, where threads outnumber processors, spins on the
    // processor the thread it waits for needs.
    enum class Spin : bool { Never, WhenProcessorsAllow };

    explicit LightweightSemaphore(std::int64_t initial = 0, Spin spin = Spin::WhenProcessorsAllow);
    explicit LightweightSemaphore(Spin spin) : LightweightSemaphore(0, spin) {}

    void wait();
    // Waits at most `timeout`; false when it passed without a signal.
    bool wait_for(std::chrono::microseconds timeout);
    // Takes one count if one is available, never blocks.
    bool try_wait();
    void signal(std::int64_t count = 1);

    std::int64_t available() const { return count_.load(std::memory_order_relaxed); }
    // How many times the next wait re-tries before it blocks.
    int spin_allowance() const;

private:
    bool wait_with_partial_spinning(std::chrono::microseconds timeout, bool has_timeout);

    std::atomic<std::int64_t> count_;
    const bool spinning_can_help_;
    OsSemaphore sema_;
};

}  // namespace platform
