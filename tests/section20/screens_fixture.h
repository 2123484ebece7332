#pragma once
// A selection screen's tick as the game loop runs it: the mode and its argument byte as the mode
// change left them, no fade running (a fade blanks the pads), presses of each controller as the
// pad read leaves them, and the recorder's hooks read back in the order the code called them.

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/screen_fade.h"
#include "section20_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace section20_test {

class ScreenTest : public Section20Test {
protected:
    static constexpr std::uint32_t kModeArguments = 0x80171C50;

    ScreenTest() {
        mem.set_s8(game::section00::fade::kMode, game::section00::fade::kCleared);
        // The three screens' image lists, empty.
        for (const std::uint32_t list : {0x801C2074u, 0x801C21F8u, 0x801C2300u}) {
            mem.set_s32(list, -1);
        }
        hooks().clear();
        velm_native_minigame_call.install(
            [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t callee, std::uint32_t flag) {
                hooks().push_back("call " + hex(callee) + " " + std::to_string(flag));
            });
        velm_native_minigame_recording_boundary.install(
            [](std::uint8_t*, guest_context*, std::uint32_t section, std::uint32_t routine, std::uint32_t flag) {
                hooks().push_back("boundary " + hex(section) + " " + hex(routine) + " " + std::to_string(flag));
            });
    }
    static std::string hex(std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%X", value);
        return text;
    }
    static std::vector<std::string>& hooks() {
        static std::vector<std::string> seen;
        return seen;
    }

    void enter_with_argument(std::uint32_t mode, std::uint8_t argument) const {
        mem.set_u32(game::section00::kGameMode, mode);
        mem.set_u8(kModeArguments + mode, argument);
    }
    std::uint32_t game_mode() const { return mem.u32(game::section00::kGameMode); }
    std::uint8_t mode_argument(std::uint32_t mode) const { return mem.u8(kModeArguments + mode); }
    std::int8_t fade_mode() const { return mem.s8(game::section00::fade::kMode); }

    // This tick's new presses and newly entered direction of controller n; nothing elsewhere.
    void press(std::uint32_t n, std::uint16_t buttons, std::uint16_t direction = 0) const {
        mem.set_u16(game::section00::kPadNewlyPressed + 2 * n, buttons);
        mem.set_u16(game::section00::kPadStickNewlyEntered + 2 * n, direction);
    }
    void release_all() const {
        for (std::uint32_t n = 0; n < 4; ++n) {
            press(n, 0, 0);
        }
    }
};

}  // namespace section20_test
