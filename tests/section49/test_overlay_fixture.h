#pragma once
// The test overlay as the mode dispatcher leaves it: a display list to write into, a framebuffer
// for the scene heap's end, controller 0's words to press, and the sound requests read back as
// events ("music N" for a music the sound interface remembers, "clear" for each request it drops,
// which every stop of the music does).

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "runtime/native_hooks.h"
#include "section49_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace section49_test {

using Events = std::vector<std::string>;

class TestOverlayTest : public Section49Test {
protected:
    static constexpr std::uint32_t kDisplayList = 0x80300000;
    static constexpr std::uint32_t kFramebuffer = 0x803DA000;
    static constexpr std::uint32_t kPlayingSong = 0x31;
    static constexpr std::uint32_t kFrameBank = 0x8010E310;
    // The bank's work area, where the cameras put their matrices.
    static constexpr std::uint32_t kWorkArea = 0x80310000;

    TestOverlayTest() {
        namespace s0 = game::section00;
        events().clear();
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        mem.set_u32(s0::kFramebufferA, kFramebuffer);
        mem.set_u32(s0::kCurrentBank, kFrameBank);
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        mem.set_u32(s0::kScreenWidth, 320);
        mem.set_u32(s0::kScreenHeight, 240);
        call(velm_process_init_all);
        // A song is playing, on no player: a music request is remembered and starts nothing.
        s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = kPlayingSong;
        velm_native_remember_music_request.install([](std::uint8_t*, guest_context* ctx) {
            events().push_back("music " + std::to_string(static_cast<std::uint32_t>(ctx->r[reg::a0])));
        });
        velm_native_clear_music_request.install([](std::uint8_t*, guest_context*) { events().push_back("clear"); });
    }
    ~TestOverlayTest() override { uninstall_native_hooks(); }

    static Events& events() {
        static Events log;
        return log;
    }

    // Controller 0's words as the pad reader and the auto-repeat leave them for one frame.
    void press(std::uint16_t buttons) const { mem.set_u16(game::section00::kPadNewlyPressed, buttons); }
    void repeat(std::uint16_t buttons) const { mem.set_u16(game::section00::kPadRepeatOutput, buttons); }
    void hold(std::uint16_t buttons) const { mem.set_u16(game::section00::kPadHeld, buttons); }

    std::uint32_t game_mode() const { return mem.u32(game::section00::kGameMode); }
    std::uint8_t mode_argument(std::uint32_t mode) const { return mem.u8(game::section00::kGameModeBytes + mode); }
    std::uint32_t slot_entry(std::uint32_t n) const { return game::section00::process_slots(mem)[n].entry; }
    // How far the display list has grown: 0 while nothing was drawn.
    std::uint32_t drawn() const { return mem.u32(game::section00::kDisplayListPointer) - kDisplayList; }
};

}  // namespace section49_test
