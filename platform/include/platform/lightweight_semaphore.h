#pragma once
// The OS emulation's counting semaphore: a signed atomic count in front of an operating-system
// semaphore. A waiter spins for a while before it blocks, so hand-overs between busy threads rarely
// enter the kernel; a signal touches the kernel only when a waiter is counted.
//
// Spinning only pays while the signalling thread runs on another processor. A semaphore made while
// the process may run on one processor never spins (the spin would only delay the thread it waits
// for); otherwise every wait re-tries for kSpinTime. The allowance does not shrink after a wait
// that blocked: a guest thread's hand-overs come in bursts after idle waits, and a spin cut down by
// the idle waits missed the burst, costing two context switches a round trip.
//
// The spin is bounded in time, not in tries: a partner that answers a hand-over at once does so in
// about a microsecond, and one that has not answered after a few has gone to do other work (a guest
// thread waiting for the next retrace), so every further try only burns the processor.

#include "platform/os_semaphore.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

class LightweightSemaphore {
public:
    static constexpr std::chrono::nanoseconds kSpinTime{5000};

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
    // How long the next wait re-tries before it blocks.
    std::chrono::nanoseconds spin_allowance() const;

private:
    bool wait_with_partial_spinning(std::chrono::microseconds timeout, bool has_timeout);

    std::atomic<std::int64_t> count_;
    const bool spinning_can_help_;
    OsSemaphore sema_;
};

}  // namespace platform
