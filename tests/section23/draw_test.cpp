// The DRAW process as the game loop runs it, on a frame built after a tick and on frames built
// between ticks: the reaction timer and the alarm sound, which DRAW writes, move only on the
// first, so they keep the game's speed at every display rate.
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/addresses.h"
#include "game/section23/frame.h"
#include "game/section23/panel.h"
#include "game/section23/player.h"
#include "game/section23/reaction.h"
#include "runtime/native_hooks/minigames.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

namespace draw_test {

using namespace game::section23;
namespace s0 = game::section00;
namespace s20 = game::section20;

class Draw : public section23_test::Section23Test {
protected:
    Draw() {
        begin_world_draw();
        // The entry's fog, which the player's draws apply themselves.
        call().arg(255u).arg(255u).arg(255u).arg(255u).arg(995u).arg(1000u).call(velm_minigame_fog_set);
        stand_ins({s20::fn::velm_s20_mini_801BB574, s20::fn::velm_minigame_draw_pause_menu, fn::velm_s23_draw_panel});
        record_images();
        for (std::uint32_t kind = 0; kind < kReactionCount; ++kind) {
            mem.set_u32(kReactionImages + 4 * kind, 40 + kind);
            plant_image(40 + kind, 0x80320000 + 0x40 * kind);
        }
        mem.set_s32(kAlarmSound, -1);
        mem.set_s32(kPhase, kPhasePlay);
        const s0::objects::velm_object_record target{mem, s0::objects::record(35)};
        target.state = 1;
        target.x = 150.0f;  // close for both the reaction and the alarm
        plant_hidden_model(target.address(), 0x80340000);
        // The player, drawn in both modes, on a model that draws nothing.
        const s0::objects::velm_object_record player{mem, s0::objects::record(kPlayerSlot)};
        player.state = 1;
        plant_hidden_model(player.address(), 0x80342000);
        player.part_handle(2) = 0xFFFFFFFFu;
        // The first proximity model, which shows while the target is close.
        const s0::objects::velm_object_record proximity{mem, s0::objects::record(150)};
        proximity.state = 1;
        plant_hidden_model(proximity.address(), 0x80344000);
        velm_s23_player_record{mem}.reaction = 2;
        velm_s23_player_record{mem}.reaction_timer = 3;
    }
    // A frame as the game loop builds it: the first after a tick finds the kernel's drawn flag
    // cleared by the game step, a further one finds it set by the frame before.
    void draw(bool between_ticks) {
        mem.set_u32(s0::kDrawnFlag, between_ticks ? 1 : 0);
        call(velm_s23_draw);
        mem.set_u32(s0::kDrawnFlag, 1);
    }
};

// Seven frames for each tick, as 144 frames a second show 20 ticks a second: the reaction lasts
// its ticks, not its frames, and the alarm starts on the tick's frame.
TEST_F(Draw, FramesBetweenTicksLeaveTheDrawnWordsAsTheyWere) {
    for (int frame = 0; frame < 6; ++frame) {
        draw(true);
    }
    EXPECT_EQ(velm_s23_player_record{mem}.reaction_timer.get(), 3);
    EXPECT_EQ(mem.s32(kAlarmSound), -1);
    draw(false);
    EXPECT_EQ(velm_s23_player_record{mem}.reaction_timer.get(), 2);
    EXPECT_EQ(mem.s32(kAlarmSound), 0);    // the first effect slot, with no sound player
    EXPECT_EQ(drawn_images().size(), 7u);  // the reaction is drawn on every frame
}

// The closeness tests the draw decides by (the reaction below x 200, the alarm below 350) take the
// target's x as the last tick left it, whatever the frame presents over it.
struct ClosenessCase {
    const char* name;
    float shown, tick;
    std::int32_t reaction;
    std::int32_t alarm;
};

void PrintTo(const ClosenessCase& c, std::ostream* os) { *os << c.name; }

class DrawCloseness : public Draw, public ::testing::WithParamInterface<ClosenessCase> {};

TEST_P(DrawCloseness, FollowsTheTicksPosition) {
    const ClosenessCase& c = GetParam();
    const std::uint32_t x_word = s0::objects::record(35) + s0::objects::velm_object_record::kWorldPosition;
    mem.set_f32(x_word, c.shown);
    static float tick_x;
    static std::uint32_t tick_x_word;
    tick_x = c.tick;
    tick_x_word = x_word;
    velm_native_minigame_tick_word.install(+[](std::uint8_t* rdram, std::uint32_t address) {
        return address == tick_x_word ? std::bit_cast<std::uint32_t>(tick_x) : GuestMemory{rdram}.u32(address);
    });
    velm_s23_player_record{mem}.reaction = kReactionNeutral;
    velm_s23_player_record{mem}.reaction_timer = 0;
    draw(false);
    EXPECT_EQ(velm_s23_player_record{mem}.reaction.get(), c.reaction);
    EXPECT_EQ(mem.s32(kAlarmSound), c.alarm);  // 0: the first effect slot, with no sound player
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(x_word)), std::bit_cast<std::uint32_t>(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCloseness,
    ::testing::Values(ClosenessCase{"ShownCloseTickAtTheReactionsLimit", 199.0f, 200.0f, kReactionNeutral, 0},
                      ClosenessCase{"ShownCloseTickAtTheAlarmsLimit", 199.0f, 350.0f, kReactionNeutral, -1},
                      ClosenessCase{"ShownFarTickClose", 360.0f, 199.5f, kReactionClose, 0}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace draw_test
