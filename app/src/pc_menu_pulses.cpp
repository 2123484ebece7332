#include "pc_menu_pulses.h"

#include <atomic>

namespace app::menu {

namespace {
std::atomic<NavigationClock> g_clock{nullptr};
}  // namespace

void NavigationPulse::poll(bool held, Clock::time_point now) {
    if (held && !held_) {
        pending_ = pending_ < kMostPending ? pending_ + 1 : pending_;
        next_repeat_ = now + kRepeatDelay;
    }
    held_ = held;
}

bool NavigationPulse::frame(Clock::time_point now) {
    if (shown_) {
        shown_ = false;
        return false;
    }
    if (pending_ > 0) {
        --pending_;
        shown_ = true;
        return true;
    }
    if (held_ && now >= next_repeat_) {
        // Repeats a slow frame rate could not show are dropped, not saved up: the steps stop when
        // the input is let go.
        const auto missed = (now - next_repeat_) / kRepeatInterval;
        next_repeat_ += (missed + 1) * kRepeatInterval;
        shown_ = true;
        return true;
    }
    return false;
}

void set_navigation_clock(NavigationClock clock) { g_clock.store(clock); }

NavigationPulse::Clock::time_point navigation_now() {
    const NavigationClock clock = g_clock.load();
    return clock != nullptr ? clock() : NavigationPulse::Clock::now();
}

}  // namespace app::menu
