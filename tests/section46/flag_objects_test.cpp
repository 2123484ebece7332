// Section 46's objects governed by event flag 109: the hopper (kind 541), kind 549 and the movers
// (kind 548), one of which, touched, slides every mover with a target onto it.
#include "game/section46/flag_objects.h"
#include "game/section03/object_pool.h"
#include "game/section46/addresses.h"
#include "section46_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section46_flag_objects_test {

using namespace game::section46;
using namespace section46_world;

class MoverTest : public Section46Test {
protected:
    // Three more movers in the pool beside the one under test (slot 40), each with a work block.
    static constexpr std::uint32_t kOtherWork = 0x80530000;
    static constexpr std::array<std::int32_t, 3> kOtherSlots{31, 47, 90};

    MoverTest() {
        work.kind = kMoverKind;
        for (std::size_t i = 0; i < kOtherSlots.size(); ++i) {
            other(i).work = kOtherWork + 0x100 * static_cast<std::uint32_t>(i);
            other_work(i).kind = kMoverKind;
        }
        stand_in(fn0::velm_atan2_deg360, [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 45.0f); });
    }
    game::section00::velm_object_record other(std::size_t i) const {
        return {mem, game::section03::object_record_address(kOtherSlots[i])};
    }
    game::section03::velm_object_work other_work(std::size_t i) const {
        return {mem, kOtherWork + 0x100 * static_cast<std::uint32_t>(i)};
    }
    void give_target(const game::section03::velm_object_work& w, float x, float z) const {
        w.value_float[11] = x;
        w.value_float[12] = z;
    }
    void touch() {
        contact(3, -1);
        call().call_at(fn::velm_s46_8023DA78);
    }
};

// The spawn keeps spawn parameters 1 and 2 as the mover's target x and z.
TEST_F(MoverTest, ItsSpawnKeepsTheTargetOfItsSpawnPoint) {
    created = made.address();
    spawn_at(5, 6, 7, 45, 0);
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.parameter[1] = -360;
    spawn.parameter[2] = 275;
    call().call_at(fn::velm_s46_8023D9B8);
    EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023E828u);
    EXPECT_EQ(bits(made_work.value_float[11]), bits(-360.0f));
    EXPECT_EQ(bits(made_work.value_float[12]), bits(275.0f));
}

// Touching a waiting mover with a target starts it and every mover with both targets nonzero,
// whatever its state (hidden, sliding), with its started byte cleared; one with a zero target stays.
TEST_F(MoverTest, TouchingOneWaitingMoverStartsEveryMoverWithATarget) {
    object.state = kMoverWaiting;
    give_target(work, 100.0f, -40.0f);
    const std::int32_t states[] = {kMoverHidden, kMoverSliding, kMoverWaiting};
    for (std::size_t i = 0; i < kOtherSlots.size(); ++i) {
        other(i).state = states[i];
        other_work(i).first_call = 1;
        give_target(other_work(i), i == 2 ? 0.0f : 50.0f, 75.0f);
    }
    touch();
    EXPECT_EQ(object.state, kMoverSliding);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(other(0).state, kMoverSliding);
    EXPECT_EQ(other_work(0).first_call, 0);
    EXPECT_EQ(other(1).state, kMoverSliding);
    EXPECT_EQ(other_work(1).first_call, 0);
    EXPECT_EQ(other(2).state, kMoverWaiting) << "its target x is 0";
    EXPECT_EQ(other_work(2).first_call, 1);
}

// A touch of a mover that is sliding or hidden, or has a zero target, or any other contact, starts
// nothing.
TEST_F(MoverTest, OtherTouchesStartNothing) {
    struct Case {
        std::int32_t state;
        float target_x;
        float target_z;
        std::int32_t code;
    };
    const Case cases[] = {{kMoverSliding, 10.0f, 10.0f, 3}, {kMoverHidden, 10.0f, 10.0f, 3},
                          {kMoverWaiting, 0.0f, 10.0f, 3},  {kMoverWaiting, 10.0f, 0.0f, 3},
                          {kMoverWaiting, 10.0f, 10.0f, 1}, {kMoverWaiting, 10.0f, 10.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.target_x << " " << c.code);
        object.state = c.state;
        work.first_call = 1;
        give_target(work, c.target_x, c.target_z);
        other(0).state = kMoverWaiting;
        give_target(other_work(0), 50.0f, 50.0f);
        contact(c.code, -1);
        call().call_at(fn::velm_s46_8023DA78);
        EXPECT_EQ(object.state, c.state);
        EXPECT_EQ(other(0).state, kMoverWaiting);
    }
}

// Sliding at 20 a tick with sound 236 on its first tick, it is put exactly on its target once
// within one step of it (here 14.25 short), waiting again; touched again there it arrives on the
// same tick.
TEST_F(MoverTest, AMoverSnapsOntoItsTarget) {
    object.state = kMoverSliding;
    work.first_call = 0;
    object.x = 10.0f;
    object.z = 0.0f;
    give_target(work, 10.0f, 74.25f);
    stand_in(fn3::velm_object_set_velocity_from_heading,
             [this](std::uint8_t*, guest_context*) { object.z = object.z + work.speed; });
    forget_calls();
    int ticks = 0;
    while (object.state == kMoverSliding && ticks < 10) {
        call().call_at(fn::velm_s46_8023DD98);
        ++ticks;
    }
    EXPECT_EQ(ticks, 4) << "at 0, 20, 40 and 60, where 14.25 is within 20";
    EXPECT_EQ(bits(object.z), bits(74.25f));
    EXPECT_EQ(bits(object.x), bits(10.0f));
    EXPECT_EQ(bits(work.speed), bits(0.0f));
    EXPECT_EQ(bits(work.heading), bits(45.0f));
    ASSERT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_object_play_sound)[0].args[2], 236u);

    touch();
    forget_calls();
    call().call_at(fn::velm_s46_8023DD98);
    EXPECT_EQ(object.state, kMoverWaiting) << "arrived on the same tick";
    EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
}

// Flag 109 hides a waiting mover out of the shots' and the player's way (state 3), and its
// clearing shows it again (state 1).
TEST_F(MoverTest, Flag109HidesTheMovers) {
    object.state = kMoverWaiting;
    work.first_call = 0;
    work.hit_flash = 1;
    call().call_at(fn::velm_s46_8023DD98);
    EXPECT_EQ(object.state, kMoverWaiting);
    set_flag(kShowingFlag);
    forget_calls();
    call().call_at(fn::velm_s46_8023DD98);
    EXPECT_EQ(object.state, kMoverHidden);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(byte_dd_values(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{1});
    call().call_at(fn::velm_s46_8023DD98);
    EXPECT_EQ(object.state, kMoverHidden);
    set_flags({});
    forget_calls();
    call().call_at(fn::velm_s46_8023DD98);
    EXPECT_EQ(object.state, kMoverWaiting);
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(byte_dd_values(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{0});
}

// Kind 549 is shown and open to shots only while flag 109 is set; made while it is clear it hides
// on its first tick.
TEST_F(MoverTest, Kind549IsShownOnlyWhileFlag109IsSet) {
    work.first_call = 0;
    work.hit_flash = 1;
    call().call_at(fn::velm_s46_8023DEA0);
    EXPECT_EQ(work.first_call, 1) << "hidden";
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(byte_dd_values(), std::vector<std::uint32_t>{1});
    call().call_at(fn::velm_s46_8023DEA0);
    EXPECT_EQ(hidden_modes().size(), 1u) << "once";
    set_flag(kShowingFlag);
    forget_calls();
    call().call_at(fn::velm_s46_8023DEA0);
    call().call_at(fn::velm_s46_8023DEA0);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(byte_dd_values(), std::vector<std::uint32_t>{0});
}

// The hopper: from its creation height it plays its held animation, then drops (velocity -4,
// gravity 2) until it lands, and starts again; shown while flag 109 is set, at any point.
TEST_F(MoverTest, TheHopperCyclesShownOrNot) {
    work.first_call = 0;
    work.home_y = 120;
    object.y = 33.0f;
    ended = 0;
    call().call_at(fn::velm_s46_8023D844);
    EXPECT_EQ(bits(object.y), bits(120.0f));
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(recent(fn0::velm_object_part_set_anim_hold).size(), 1u);
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{1});
    ended = 1;
    call().call_at(fn::velm_s46_8023D844);
    const auto motion = recent(fn3::velm_object_set_vertical_motion);
    ASSERT_EQ(motion.size(), 1u);
    EXPECT_EQ(motion[0].args[1], bits(-4.0f));
    EXPECT_EQ(motion[0].args[2], bits(2.0f));
    EXPECT_EQ(work.counter[0], 1);
    set_flag(kShowingFlag);
    work.velocity_y = -8.0f;
    forget_calls();
    call().call_at(fn::velm_s46_8023D844);
    const auto falls = recent(fn3::velm_object_fall_and_land);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0].args[3], bits(-10.0f));
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{0}) << "shown mid-drop";
    EXPECT_EQ(work.first_call, 1);
    landed = 1;
    call().call_at(fn::velm_s46_8023D844);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(bits(work.velocity_y), bits(0.0f));
    object.y = 80.0f;
    call().call_at(fn::velm_s46_8023D844);
    EXPECT_EQ(bits(object.y), bits(120.0f)) << "again from its creation height";
}

}  // namespace section46_flag_objects_test
