#include "osemu/timers.h"

#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "platform/lightweight_semaphore.h"
#include "runtime/guest_memory.h"

#include <concurrentqueue/concurrentqueue.h>

#include <set>
#include <thread>
#include <utility>
#include <variant>

namespace osemu {

namespace {

// Taken when the program starts, before any runtime thread exists.
const Clock::time_point g_start = Clock::now();

struct AddTimerAction {
    std::uint32_t timer;
};
struct RemoveTimerAction {
    std::uint32_t timer;
};
struct ResetTimersAction {
    platform::LightweightSemaphore* done;
};
struct StopTimerThreadAction {};
using TimerAction = std::variant<AddTimerAction, RemoveTimerAction, ResetTimersAction, StopTimerThreadAction>;

struct TimerContext {
    moodycamel::ConcurrentQueue<TimerAction> actions;
    platform::LightweightSemaphore available{platform::LightweightSemaphore::Spin::Never};
    std::thread thread;
};
// Never destroyed: a Timer Thread still running while the process exits may be waiting on it, and
// destroying a semaphore under a waiter can hang the exit.
TimerContext& g_timers = *new TimerContext;

void post_action(TimerAction action) {
    g_timers.actions.enqueue(std::move(action));
    g_timers.available.signal();
}

TimerAction take_action() {
    TimerAction action;
    while (!g_timers.actions.try_dequeue(action)) {
    }
    return action;
}

class ActiveTimers {
public:
    explicit ActiveTimers(std::uint8_t* rdram) : mem_(rdram) {}

    bool empty() const { return set_.empty(); }
    void insert(std::uint32_t timer) { set_.insert({expiry(timer), timer}); }
    void erase(std::uint32_t timer) {
        std::erase_if(set_, [timer](const auto& entry) { return entry.second == timer; });
    }
    void clear() { set_.clear(); }
    std::uint32_t take_first() {
        const std::uint32_t timer = set_.begin()->second;
        set_.erase(set_.begin());
        return timer;
    }
    std::uint64_t expiry(std::uint32_t timer) const { return mem_.u64(timer + kTimerExpiryOffset); }

    // False when the action ends the Timer Thread.
    bool apply(const TimerAction& action) {
        if (const auto* add = std::get_if<AddTimerAction>(&action)) {
            insert(add->timer);
        } else if (const auto* remove = std::get_if<RemoveTimerAction>(&action)) {
            erase(remove->timer);
        } else if (const auto* reset = std::get_if<ResetTimersAction>(&action)) {
            clear();
            reset->done->signal();
        } else {
            return false;
        }
        return true;
    }

    void fire(std::uint32_t timer) {
        post_host_message(mem_.u32(timer + kTimerQueueOffset), mem_.u32(timer + kTimerMessageOffset), false,
                          MessageKind::Timer);
        const std::uint64_t interval = mem_.u64(timer + kTimerIntervalOffset);
        if (interval != 0) {
            mem_.set_u64(timer + kTimerExpiryOffset, count_since_start() + interval);
            insert(timer);
        }
    }

private:
    GuestMemory mem_;
    // Ordered by expiry, then by record address.
    std::set<std::pair<std::uint64_t, std::uint32_t>> set_;
};

void timer_thread_main(std::uint8_t* rdram) {
    name_host_thread("Timer Thread");
    apply_host_thread_priority(3);
    ActiveTimers active{rdram};
    for (;;) {
        if (active.empty()) {
            g_timers.available.wait();
            if (!active.apply(take_action())) {
                return;
            }
            continue;
        }
        const std::uint32_t timer = active.take_first();
        const Clock::time_point due = time_point_of_count(active.expiry(timer));
        const Clock::time_point now = Clock::now();
        if (due > now) {
            const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(due - now);
            if (g_timers.available.wait_for(remaining)) {
                active.insert(timer);
                if (!active.apply(take_action())) {
                    return;
                }
                continue;
            }
        }
        active.fire(timer);
    }
}

}  // namespace

Clock::time_point start_time_point() { return g_start; }

std::chrono::nanoseconds time_since_start() { return Clock::now() - g_start; }

std::uint64_t count_since_start() { return count_from_elapsed(static_cast<std::uint64_t>(time_since_start().count())); }

Clock::time_point time_point_of_count(std::uint64_t count) {
    return g_start + std::chrono::nanoseconds(count * 1000 / 46875 * 1000);
}

void sleep_until(Clock::time_point target) {
    const auto now = Clock::now();
    if (target <= now) {
        return;
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(target - now).count();
    std::this_thread::sleep_for(std::chrono::milliseconds((ns + 999999) / 1000000));
}

void sleep_milliseconds(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void start_timer_thread(std::uint8_t* rdram) { g_timers.thread = std::thread(timer_thread_main, rdram); }

void stop_timer_thread() {
    if (g_timers.thread.joinable()) {
        post_action(StopTimerThreadAction{});
        g_timers.thread.join();
    }
}

void add_timer(std::uint32_t timer) { post_action(AddTimerAction{timer}); }
void remove_timer(std::uint32_t timer) { post_action(RemoveTimerAction{timer}); }

void reset_timers(const std::function<void()>& meanwhile) {
    platform::LightweightSemaphore done{platform::LightweightSemaphore::Spin::Never};
    post_action(ResetTimersAction{&done});
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            done.wait();  // the Timer Thread still signals `done`
            throw;
        }
    }
    done.wait();
}

}  // namespace osemu
