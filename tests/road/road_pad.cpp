#include "road_pad.h"

namespace road_test {

app_test::VirtualPad* g_pad = nullptr;
app_test::VirtualPad* g_second_pad = nullptr;

void plug_in_the_controller() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
        g_pad = new app_test::VirtualPad(0x3A01);
    }
}

void plug_in_the_second_controller() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        g_second_pad = new app_test::VirtualPad(0x3A02);
    }
}

bool shell_reads_the_input() { return lets_pass(in_input_passes(2)); }

bool hold_until(GuestMemory mem, const std::function<void(bool)>& hold, const std::function<bool()>& taken,
                std::uint64_t steps) {
    constexpr std::uint64_t kStepsHeld = 3;
    Allowance allowed = in_steps(mem, steps);
    while (!allowed.used_up()) {
        hold(true);
        bool took = false;
        const auto took_it = [&] {
            took = took || taken();
            return took;
        };
        if (!becomes(took_it, in_input_passes(2))) {
            becomes(took_it, in_steps(mem, kStepsHeld));
        }
        hold(false);
        shell_reads_the_input();
        lets_pass(in_steps(mem, kStepsHeld));
        if (took || taken()) {
            return true;
        }
    }
    return false;
}

bool press_until(GuestMemory mem, SDL_GameControllerButton button, const std::function<bool()>& taken,
                 std::uint64_t steps) {
    return hold_until(
        mem, [button](bool down) { g_pad->set(button, down); }, taken, steps);
}

bool push_until(GuestMemory mem, SDL_GameControllerAxis axis, Sint16 value, const std::function<bool()>& taken,
                std::uint64_t steps) {
    return hold_until(
        mem, [axis, value](bool down) { g_pad->set_axis(axis, down ? value : Sint16{0}); }, taken, steps);
}

}  // namespace road_test
