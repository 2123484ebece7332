// Section 17's lift, object 495, and sinking block, object 578.
#include "game/section17/lift_and_block.h"
#include "game/section03/item_use.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_lift_and_block_test {

using namespace game::section17;
using namespace section17_world;

class LiftAndBlockTest : public Section17Test {
protected:
    LiftAndBlockTest() {
        velm_native_enemy_update_gate.install(
            [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return false; });
        created = made.address();
        work.home_y = 100;
        object.y = 100.0f;
    }
    void tick() { call().call_at(fn::velm_s17_8023F93C); }
    std::vector<std::uint32_t> sounds_played() const { return recent_args(fn0::velm_object_play_sound, 2); }
    std::vector<std::uint32_t> slots_stopped() const { return recent_args(fn0::velm_object_stop_sound, 1); }
};

// A lift made while the player is within 500 starts raised, 350 above its spawn point.
TEST_F(LiftAndBlockTest, ALiftMadeWithThePlayerNearStartsAtTheTop) {
    struct Case {
        float player;
        float y;
        std::int16_t raised;
    };
    const Case cases[] = {{499.0f, 375.0f, 1}, {500.0f, -3.5f, 0}, {900.0f, -3.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        player_distance = c.player;
        made.y = -3.5f;
        made_work.counter[8] = 7;
        forget_calls();
        spawn_at(10, 25, 30, 0, 0);
        call().call_at(fn::velm_s17_8023F67C);
        EXPECT_EQ(recent_args(fn3::velm_object_create_group, 0), std::vector<std::uint32_t>{0x80240704});
        EXPECT_EQ(bits(made.y), bits(c.y));
        EXPECT_EQ(made_work.counter[8], c.raised);
    }
}

// Lowered, the lift rises at 35 (pitch 270) once the player is within 500 and stops exactly 350
// above its home; raised, it stays while the player is within 600 and sinks (pitch 90) once the
// player is farther, stopping exactly at its home. Sound 237 runs in slot 2 while it moves.
TEST_F(LiftAndBlockTest, TheLiftRisesForThePlayerAndSinksWhenThePlayerHasGone) {
    player_distance = 450.0f;
    forget_calls();
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(bits(work.pitch), bits(270.0f));
    EXPECT_EQ(bits(work.vertical_speed), bits(35.0f));
    EXPECT_EQ(sounds_played(), std::vector<std::uint32_t>{237});
    EXPECT_EQ(recent_args(fn0::velm_object_play_sound, 1), std::vector<std::uint32_t>{2});
    object.y = 449.75f;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 1u);
    object.y = 484.5f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.y), bits(450.0f));
    EXPECT_EQ(work.counter[8], 1);
    EXPECT_EQ(bits(work.vertical_speed), bits(0.0f));
    EXPECT_EQ(slots_stopped(), std::vector<std::uint32_t>{2});

    for (const float between : {450.0f, 550.0f, 599.0f}) {
        player_distance = between;
        tick();
        EXPECT_EQ(object.state, 1) << between;
    }
    EXPECT_EQ(sounds_played().size(), 1u);
    player_distance = 600.0f;
    tick();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(bits(work.pitch), bits(90.0f));
    EXPECT_EQ(sounds_played().size(), 2u);
    object.y = 100.25f;
    tick();
    EXPECT_EQ(object.state, 3);
    object.y = 80.0f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.y), bits(100.0f));
    EXPECT_EQ(work.counter[8], 0);
    EXPECT_EQ(slots_stopped().size(), 2u);
}

// The block exists while flag 33 is clear; the scene a trigger hands it sinks it at 25 on calls 1
// to 14, and call 15 stops its sound, sets flag 33, ends the trigger's wait and destroys it.
TEST_F(LiftAndBlockTest, TheSinkingBlockSinks14CallsThenSetsFlag33AndGoes) {
    for (const bool gone : {true, false}) {
        set_flags(gone ? std::initializer_list<std::uint32_t>{33} : std::initializer_list<std::uint32_t>{});
        forget_calls();
        call().call_at(fn::velm_s17_8023F9BC);
        EXPECT_EQ(recent_args(fn3::velm_object_create_group, 0),
                  gone ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x80240718});
    }
    enter(100);
    forget_calls();
    for (int n = 1; n <= 14; ++n) {
        call().call_at(fn::velm_s17_8023FB30);
    }
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 14u);
    EXPECT_EQ(bits(work.pitch), bits(90.0f));
    EXPECT_EQ(bits(work.vertical_speed), bits(25.0f));
    EXPECT_EQ(sounds_played(), std::vector<std::uint32_t>{237});
    EXPECT_FALSE(flag(33));
    EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
    call().call_at(fn::velm_s17_8023FB30);
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 14u);
    EXPECT_EQ(slots_stopped(), std::vector<std::uint32_t>{2});
    EXPECT_TRUE(flag(33));
    EXPECT_EQ(game::section03::velm_item_use{mem}.done, 1);
    EXPECT_EQ(recent_args(fn3::velm_object_destroy_with_drop, 0), std::vector<std::uint32_t>{object.address()});
}

}  // namespace section17_lift_and_block_test
