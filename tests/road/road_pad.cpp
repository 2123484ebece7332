#include "road_pad.h"

namespace road_test {

app_test::VirtualPad* g_pad = nullptr;

void plug_in_the_controller() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
        g_pad = new app_test::VirtualPad(0x3A01);
    }
}

bool hold_until(GuestMemory mem, const std::function<void(bool)>& hold, const std::function<bool()>& taken,
                std::chrono::milliseconds wait) {
    constexpr std::uint32_t kStepsHeld = 3;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    while (std::chrono::steady_clock::now() < deadline) {
        hold(true);
        std::uint32_t from = mem.u32(game::section00::kGameStepsRun);
        bool took = false;
        becomes(
            [&] {
                took = took || taken();
                return took || stepped(mem, from, kStepsHeld);
            },
            left());
        hold(false);
        from = mem.u32(game::section00::kGameStepsRun);
        becomes([&] { return stepped(mem, from, kStepsHeld); }, left());
        if (took || taken()) {
            return true;
        }
    }
    return false;
}

bool press_until(GuestMemory mem, SDL_GameControllerButton button, const std::function<bool()>& taken,
                 std::chrono::milliseconds wait) {
    return hold_until(
        mem, [button](bool down) { g_pad->set(button, down); }, taken, wait);
}

bool push_until(GuestMemory mem, SDL_GameControllerAxis axis, Sint16 value, const std::function<bool()>& taken,
                std::chrono::milliseconds wait) {
    return hold_until(
        mem, [axis, value](bool down) { g_pad->set_axis(axis, down ? value : Sint16{0}); }, taken, wait);
}

}  // namespace road_test
