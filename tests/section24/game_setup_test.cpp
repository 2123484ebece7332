// The game's set-up over globals a previous game left: every one at its starting value, the
// course copied from the game state, and both copies of the set-up doing the same.
#include "game/section24/game_setup.h"
#include "game/section00/game_heap.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section24/actor_setup.h"
#include "game/section24/drawing.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace game_setup_test {

using namespace game::section24;

class GameSetup : public section24_test::Section24Test, public ::testing::WithParamInterface<std::uint32_t> {};
using ActorSetup = section24_test::Section24Test;

TEST_P(GameSetup, StartsEveryGlobalAfresh) {
    for (const std::uint32_t word :
         {kLeaveCountdown, kPhaseTimer, kPhase, kPlayTime, kCommandWord, kListening, kGoalCount}) {
        mem.set_s32(word, 0x5A5A);
    }
    game::section00::velm_game_state{mem}.minigame_option_a = 1;
    call(get_function(GetParam()));
    EXPECT_EQ(mem.s32(kLeaveCountdown), 0);
    EXPECT_EQ(mem.s32(kCourse), 1);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    EXPECT_EQ(mem.s32(kPhase), 0);
    EXPECT_EQ(mem.s32(kPlayTime), 0);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
    EXPECT_EQ(mem.s32(kListening), 0);
    EXPECT_EQ(mem.s32(kGoalCount), 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, GameSetup, ::testing::Values(0x801C97A8u, 0x801C97D4u),
                         [](const auto& info) { return info.index == 0 ? "First" : "Second"; });

// The actor's record: every word up to the goal count cleared, the state -1, the pause-disabled
// flag from the computer flag of the minigame player given.
TEST_F(ActorSetup, ClearsTheRecordAndTakesTheFlagOfItsPlayer) {
    for (std::uint32_t word = kActorRecord; word <= kActorRecordEnd; word += 4) {
        mem.set_u32(word, 0xA5A5A5A5u);
    }
    game::section00::velm_game_state{mem}.minigame_computer_flags(0) = 9;
    game::section00::velm_game_state{mem}.minigame_computer_flags(2) = 4;
    call(velm_s24_actor_init, {2});
    const velm_s24_actor actor{mem};
    EXPECT_EQ(actor.state, -1);
    EXPECT_EQ(actor.pause_disabled, 4);
    for (std::uint32_t word = kActorRecord; word < kActorRecordEnd; word += 4) {
        if (word != actor.address() + velm_s24_actor::kState && word != actor.address() + 4) {
            EXPECT_EQ(mem.u32(word), 0u) << std::hex << word;
        }
    }
    EXPECT_EQ(mem.u32(kActorRecordEnd), 0xA5A5A5A5u);  // the goal count is not the record's
}

TEST_F(ActorSetup, TheShadowIsOneModelOfItem775TurnedInTheOrder201) {
    namespace s0 = game::section00;
    call(velm_heap_init, {0x80390000, 0x40000});
    const s0::velm_asset_record item = s0::asset_records(mem)[100];
    item.data = 0x80300000;
    item.id = 775;
    item.references = 1;
    call(velm_s24_shadow_create);
    const s0::velm_object_record shadow = object(kShadowSlot);
    EXPECT_EQ(shadow.state, 1);
    ASSERT_EQ(shadow.list_count(1), 1u);
    EXPECT_EQ(s0::asset_records(mem)[static_cast<std::uint32_t>(mem.s16(shadow.list(1)))].id, 775);
    EXPECT_NE(shadow.part_handle(0), 0u);
    EXPECT_EQ(shadow.rotation_axis_order(0), 2);
    EXPECT_EQ(shadow.rotation_axis_order(1), 0);
    EXPECT_EQ(shadow.rotation_axis_order(2), 1);
}

}  // namespace game_setup_test
