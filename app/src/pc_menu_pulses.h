#pragma once
// One navigation input of the menu as ImGui is to see it. The menu may run at a few frames a
// second while the input is polled far more often: ImGui's own repeat counts frames (one step per
// frame once its delay has passed), and a press that begins and ends between two frames would
// never be seen. So the input is shown down for one frame per press, and again per repeat while
// it is held, on a schedule in time; a press made between two frames is kept for the next. A
// frame shown down is followed by one shown up, so that ImGui takes each as a fresh press and
// never runs its own repeat.

#include <chrono>

namespace app::menu {

class NavigationPulse {
public:
    using Clock = std::chrono::steady_clock;
    // The first repeat comes this long after the press, the next ones at this interval.
    static constexpr Clock::duration kRepeatDelay = std::chrono::milliseconds(400);
    static constexpr Clock::duration kRepeatInterval = std::chrono::milliseconds(100);

    // An input poll: whether the input is held (for the menu's navigation) at `now`.
    void poll(bool held, Clock::time_point now);
    // A UI frame at `now`: whether ImGui sees the input down in it.
    bool frame(Clock::time_point now);
    // Forgets the press waiting for a frame and the repeat (the menu opened or closed).
    void reset() { *this = NavigationPulse{}; }

private:
    static constexpr unsigned kMostPending = 4;
    bool held_ = false;
    unsigned pending_ = 0;  // presses no frame has shown yet
    bool shown_ = false;    // the last frame showed the input down
    Clock::time_point next_repeat_{};
};

// A gamepad button counts as held for navigation above this value.
constexpr float kNavigationButtonPressed = 0.5f;

// The clock the menu's input poll and UI frames read; tests put a simulated one in its place.
using NavigationClock = NavigationPulse::Clock::time_point (*)();
void set_navigation_clock(NavigationClock clock);  // nullptr: the steady clock
NavigationPulse::Clock::time_point navigation_now();

}  // namespace app::menu
