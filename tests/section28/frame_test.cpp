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
    // The framework's loads of its pictures, which the set-up reaches, stand in.
    BattleFrame() {
        stand_ins({game::section20::fn::velm_minigame_message_setup, game::section20::fn::velm_minigame_timer_setup,
                   game::section20::fn::velm_minigame_session_start});
    }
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

TEST_F(BattleFrame, TheSetUpListMakesEachPlayersObjectsInOrderAndStartsTheIntro) {
    const std::uint32_t characters[] = {3, 0, 5, 2};
    for (std::uint32_t p = 0; p < 4; ++p) {
        mem.set_u32(s28::kCharacterChoices + 4 * p, characters[p]);
    }
    mem.set_u32(s28::kLeaveCountdown, 9);
    set_phase(4, 3);
    mem.set_s16(s28::kDrawFlag, 1);
    call(velm_s28_setup_list);
    std::vector<RecordedCall> expected;
    for (std::uint32_t p = 0; p < 4; ++p) {
        expected.push_back({fn::velm_s28_player_setup, {p, characters[p], 0, 0}});
        expected.push_back({fn::velm_s28_mini_801C7444, {p, 0, 0, 0}});
        expected.push_back({fn::velm_s28_mini_801C4F88, {p, 0x801C8948 + 48 * p, 0, 0}});
        expected.push_back({fn::velm_s28_life_icons_setup, {p, 0, 0, 0}});
    }
    expected.push_back({fn::velm_s28_arena_setup, {}});
    expected.push_back({fn::velm_s28_camera_setup, {0, 0, 0, 0}});
    const std::vector<RecordedCall> seen = pending_calls();
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t n = 0; n < seen.size(); ++n) {
        EXPECT_EQ(seen[n].address, expected[n].address) << n;
        // Only the arguments each routine takes.
        const std::size_t taken =
            expected[n].address == fn::velm_s28_arena_setup                                                         ? 0
            : expected[n].address == fn::velm_s28_player_setup || expected[n].address == fn::velm_s28_mini_801C4F88 ? 2
                                                                                                                    : 1;
        for (std::size_t a = 0; a < taken; ++a) {
            EXPECT_EQ(seen[n].args[a], expected[n].args[a]) << n << " a" << a;
        }
    }
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 0u);
    EXPECT_EQ(phase(), s28::kPhaseIntro);
    EXPECT_EQ(phase_timer(), 40);
    EXPECT_EQ(mem.s16(s28::kDrawFlag), 0);
}

TEST_F(BattleFrame, TheEntryInstallsTheProcessesAndPutsTheHeapBehindTheVariables) {
    mem.set_u32(s0::kFramebufferA, 0x80380000);
    mem.set_u32(s0::kSoundOff, 1);  // no sound player to start the music on
    call(velm_s28_entry);
    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(s0::process_slots(mem)[0].entry, 0x801C7EF4u);
    EXPECT_EQ(s0::process_slots(mem)[1].entry, 0x801C8270u);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), 1u) << "no release of the scene";
    // The overlay's variables end at 0x801C8AD0, which rounds up to 0x801C8AD0 + 0 on 16.
    EXPECT_EQ(mem.u32(s0::kSceneMemoryTop), 0x801C8AD0u);
    EXPECT_EQ(mem.u32(s0::kHeapSize), 0x80380000u - 0x801C8AD0u);
    EXPECT_EQ(pending_calls().front().address, fn::velm_s28_player_setup) << "the set-up list ran";
    EXPECT_EQ(phase_timer(), 40);
}

TEST_F(BattleFrame, TheDrawProcessDrawsBothPassesThenTheOverlay) {
    mem.set_u32(s0::kDisplayListPointer, 0x80300000);
    mem.set_u32(s0::kCurrentBank, 0x80310000);
    mem.set_u32(s0::kCurrentWorkArea, 0x80320000);
    mem.set_u32(s0::kFramebufferA, 0x80340000);
    mem.set_u32(s0::kScreenWidth, 320);
    mem.set_u32(s0::kScreenHeight, 240);
    stand_ins({game::section20::fn::velm_s20_mini_801BB574, game::section20::fn::velm_minigame_timer_draw,
               game::section20::fn::velm_minigame_draw_pause_menu});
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
