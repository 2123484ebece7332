// The battle's entry, set-up list and draw process: what they set up and call, in order.
#include "game/section28/frame.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/process_slots.h"
#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section28/pending.h"
#include "game/section28/phases.h"
#include "section28_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace frame_test {

using namespace section28_test;
namespace s0 = game::section00;
namespace fn = game::section28::fn;
using test_support::RecordedCall;

class BattleFrame : public Section28Test {
protected:
    // The calls of section 28's routines still to come, with their arguments.
    std::vector<RecordedCall> pending_calls() const {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : calls.calls()) {
            if (c.address >= s28::kRamAddress && c.address < s28::kCodeEnd) {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST_F(BattleFrame, TheDrawProcessDrawsBothPassesThenTheOverlay) {
    mem.set_u32(s0::kDisplayListPointer, 0x80300000);
    mem.set_u32(s0::kCurrentBank, 0x80310000);
    mem.set_u32(s0::kCurrentWorkArea, 0x80320000);
    mem.set_u32(s0::kFramebufferA, 0x80340000);
    mem.set_u32(s0::kScreenWidth, 320);
    mem.set_u32(s0::kScreenHeight, 240);
    stand_ins({game::section20::fn::velm_s20_mini_801BB574, game::section20::fn::velm_minigame_timer_draw,
               game::section20::fn::velm_minigame_draw_pause_menu, fn::velm_s28_draw_arena,
               fn::velm_s28_draw_flying_objects, fn::velm_s28_draw_actor, fn::velm_s28_draw_actor_shadow,
               fn::velm_s28_draw_portraits, fn::velm_s28_draw_life_icons});
    static std::vector<std::uint32_t> layers;
    layers.clear();
    // The projection's layer, apart from the layers the kernel's own routines open.
    velm_native_widescreen_layer_begin.install([](std::uint8_t* rdram, guest_context*, std::uint32_t code) {
        if (code == 6) {
            layers.push_back(GuestMemory{rdram}.u32(s0::kDisplayListPointer));
        }
    });
    velm_native_widescreen_layer_end.install([](std::uint8_t* rdram, guest_context*, std::uint32_t code) {
        if (code == 6) {
            layers.push_back(GuestMemory{rdram}.u32(s0::kDisplayListPointer));
        }
    });
    call(velm_s28_draw_process);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_LT(layers[0], layers[1]) << "the projection's load lies inside the layer";
    struct Draw {
        std::uint32_t routine, a0, a1;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> expected;
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        expected.push_back({fn::velm_s28_draw_arena, pass, 0});
        expected.push_back({fn::velm_s28_draw_flying_objects, pass, 0});
        for (std::uint32_t p = 0; p < 4; ++p) {
            expected.push_back({fn::velm_s28_draw_actor, p, pass});
            expected.push_back({fn::velm_s28_draw_actor_shadow, p, pass});
        }
    }
    expected.push_back({fn::velm_s28_draw_portraits, 0, 0});
    for (std::uint32_t p = 0; p < 4; ++p) {
        expected.push_back({fn::velm_s28_draw_life_icons, p, 0});
    }
    std::vector<Draw> seen;
    for (const RecordedCall& c : pending_calls()) {
        const bool two = c.address == fn::velm_s28_draw_actor || c.address == fn::velm_s28_draw_actor_shadow;
        const bool none = c.address == fn::velm_s28_draw_portraits;
        seen.push_back({c.address, none ? 0 : c.args[0], two ? c.args[1] : 0});
    }
    EXPECT_EQ(seen, expected);
    const std::vector<std::uint32_t> addresses = called_addresses();
    EXPECT_EQ(std::vector<std::uint32_t>(addresses.end() - 3, addresses.end()),
              (std::vector<std::uint32_t>{0x801BB574, 0x801BB890, 0x801BCD58}));
}

}  // namespace frame_test
