#pragma once
// Watches the X server for the first frame a process presents into a top-level window of its own:
// every window made on the root after the watch starts gets a damage object of the server's DAMAGE
// extension, and the first damage of a window whose _NET_WM_PID is the process's is its first
// present. What the server itself draws into a window is kept out: the watch takes the window's
// background away before the window is mapped, so mapping or uncovering it paints nothing, and
// forgets the damage a move of the window makes (the server copies its contents).

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace startup_bench {

class FirstPresentWatch {
public:
    FirstPresentWatch();
    ~FirstPresentWatch();
    FirstPresentWatch(const FirstPresentWatch&) = delete;
    FirstPresentWatch& operator=(const FirstPresentWatch&) = delete;

    // Empty when the watch can work, else why not (no display, no DAMAGE extension).
    const std::string& problem() const { return problem_; }

    // Waits until a window of `process` is first damaged and gives the time it was seen; nothing
    // when the process ends first or `deadline` passes (`why` then says which).
    std::optional<std::chrono::steady_clock::time_point> wait_for_first_present(
        pid_t process, std::chrono::steady_clock::time_point deadline, std::string& why);
    // Then waits until that window first shows a pixel that is not black (the renderer presents
    // black frames until the game draws), likewise.
    std::optional<std::chrono::steady_clock::time_point> wait_for_first_picture(
        pid_t process, std::chrono::steady_clock::time_point deadline, std::string& why);

private:
    bool owned_by(Window window, pid_t process);
    void watch(Window window);
    void forget_move_damage(Window window);
    bool shows_picture(Window window);
    template <class Accept>
    std::optional<std::chrono::steady_clock::time_point> wait_for_damage(pid_t process,
                                                                         std::chrono::steady_clock::time_point deadline,
                                                                         std::string& why, Accept accept);

    Display* display_ = nullptr;
    int damage_opcode_ = 0;
    int damage_event_ = 0;
    Atom wm_pid_ = 0;
    std::map<Window, XID> damage_of_;
    Window presented_ = None;
    std::string problem_;
};

}  // namespace startup_bench
