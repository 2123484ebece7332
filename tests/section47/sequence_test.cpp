// Section 47's sequence state, its plate (kind 488) and its master (kind 588).
#include "game/section47/sequence.h"
#include "game/section47/addresses.h"
#include "section47_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section47_sequence_test {

using namespace game::section47;
using namespace section47_world;

class SequenceTest : public Section47Test {};

// Three entries are judged against the answer row, only on the third: row 2 is (2, 0, 1). A fourth
// entry is ignored until the next reset; a row past the table makes the sequence wrong.
TEST_F(SequenceTest, TheThirdEntryIsJudgedAgainstTheAnswerRow) {
    struct Case {
        std::int8_t row;
        std::array<std::int8_t, 3> entries;
        std::int32_t result;
    };
    const Case cases[] = {{2, {2, 0, 1}, 1}, {2, {0, 0, 1}, -1}, {2, {2, 0, 2}, -1}, {0, {0, 1, 2}, 1},
                          {5, {2, 1, 0}, 1}, {6, {0, 0, 0}, -1}, {-1, {0, 1, 2}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.row));
        reset(c.row);
        EXPECT_EQ(sequence().armed, 0);
        enter(c.entries[0]);
        enter(c.entries[1]);
        EXPECT_EQ(result(), 0) << "not judged before the third";
        enter(c.entries[2]);
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(sequence().count, 3);
        enter(c.entries[2]);
        EXPECT_EQ(sequence().count, 3) << "a fourth is ignored";
    }
}

// 200 ticks after the last reset or entry the result is wrong, whatever it was, and stays so;
// with two tickers (a plate and a master) a frame, 100 frames.
TEST_F(SequenceTest, TwoHundredTicksWithoutAnEntryMakeItWrong) {
    reset(2);
    for (int t = 1; t < 200; ++t) {
        tick_sequence();
    }
    EXPECT_EQ(result(), 0);
    enter(2);
    for (int t = 1; t < 200; ++t) {
        tick_sequence();
    }
    EXPECT_EQ(result(), 0) << "the entry started the count again";
    tick_sequence();
    EXPECT_EQ(result(), -1);
    reset(2);
    enter(2);
    enter(0);
    enter(1);
    ASSERT_EQ(result(), 1);
    int frames = 0;
    while (result() == 1 && frames < 300) {
        tick_sequence();
        tick_sequence();
        ++frames;
    }
    EXPECT_EQ(frames, 100) << "a right result turns wrong too";
}

class PlateTest : public Section47Test {
protected:
    PlateTest() {
        work.home_y = 40;
        object.y = 40.0f;
        work.counter[7] = 2;
        work.first_call = 0;
        // The object pass's move, from the vertical velocity's speed and pitch.
        stand_in(fn3::velm_object_set_vertical_velocity_from_pitch, [this](std::uint8_t*, guest_context*) {
            object.y = object.y + (work.pitch == 270.0f ? work.vertical_speed : -work.vertical_speed);
        });
    }
    void tick() { call().call_at(fn::velm_s47_8023DBD0); }
    void press() {
        contact(3, -1);
        call().call_at(fn::velm_s47_8023D96C);
    }
};

// The player's body on the plate resets the sequence with its row and plays sound 224; it sinks
// 20 units at 10 a frame, arms the sequence there, and waits while the result is pending.
TEST_F(PlateTest, APressedPlateSinksTwentyUnitsAndArmsTheSequence) {
    sequence().row = 5;
    sequence().result = -1;
    contact(3, 0);
    call().call_at(fn::velm_s47_8023D96C);
    EXPECT_EQ(object.state, 1) << "its child touched";
    press();
    EXPECT_EQ(object.state, kPlateSinking);
    EXPECT_EQ(sequence().row, 2);
    EXPECT_EQ(sequence().result, 0);
    EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    press();
    EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), 1u) << "pressed once";
    int ticks = 0;
    while (object.state == kPlateSinking && ticks < 10) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(bits(object.y), bits(20.0f));
    EXPECT_EQ(sequence().armed, 1);
    for (int t = 0; t < 50; ++t) {
        tick();
    }
    EXPECT_EQ(object.state, kPlateWaiting) << "pending: it stays down";
}

// A wrong sequence raises the plate back to its creation height, where it resets the sequence
// (not armed) and can be pressed again.
TEST_F(PlateTest, AWrongSequenceRaisesThePlateAndResetsTheSequence) {
    press();
    for (int t = 0; t < 3; ++t) {
        tick();
    }
    enter(0);
    enter(0);
    enter(0);
    ASSERT_EQ(result(), -1);
    int ticks = 0;
    do {
        tick();
        ++ticks;
    } while ((object.state != kPlateWaiting || work.counter[0] != 0) && ticks < 10);
    EXPECT_EQ(bits(object.y), bits(40.0f));
    EXPECT_EQ(sequence().armed, 0);
    EXPECT_EQ(sequence().result, 0);
    press();
    EXPECT_EQ(object.state, kPlateSinking);
}

// A plate whose spawn z is not less than the player's lies 20 units low in state 100 and ignores
// every touch; one nearer than the player is made up, with its child and the sequence reset.
TEST_F(PlateTest, APlatePastThePlayerLiesLowForGood) {
    created = made.address();
    for (const float player_z : {100.0f, 99.5f, 150.0f}) {
        SCOPED_TRACE(player_z);
        player.z = player_z;
        made.y = 40.0f;
        made.state = 1;
        spawn_at(5, 40, 100, 0, 0);
        game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter[1] = 4;
        forget_calls();
        call().call_at(fn::velm_s47_8023D83C);
        EXPECT_EQ(recent(fn3::velm_object_create_child).size(), 1u);
        EXPECT_EQ(sequence().row, 4);
        EXPECT_EQ(made_work.counter[7], 4);
        const bool aside = player_z <= 100.0f;
        EXPECT_EQ(made.state, aside ? kPlateAside : 1);
        EXPECT_EQ(bits(made.y), bits(aside ? 20.0f : 40.0f));
    }
    object.state = kPlateAside;
    press();
    EXPECT_EQ(object.state, kPlateAside);
}

class MasterTest : public Section47Test {
protected:
    MasterTest() {
        work.home_y = 500;
        work.counter[7] = 2;
        stand_in(fn3::velm_object_set_vertical_velocity_from_pitch,
                 [this](std::uint8_t*, guest_context*) { object.y = object.y + work.vertical_speed; });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) {
            const auto sp = static_cast<std::uint32_t>(c->r[29]);
            groups.push_back({static_cast<std::uint32_t>(c->r[4]), static_cast<std::uint32_t>(c->r[5]),
                              static_cast<std::uint32_t>(c->r[6]), static_cast<std::uint32_t>(c->r[7]),
                              mem.u32(sp + 16)});
            c->r[2] = created;
        });
        created = made.address();
        object.x = 1000.0f;
        object.z = -60.0f;
    }
    void tick() { call().call_at(fn::velm_s47_8023FC40); }
    std::vector<std::array<std::uint32_t, 5>> groups;
};

// The master makes the three sequence objects at their fixed places, resets the sequence with its
// row and arms it; a wrong result resets and re-arms without making new ones.
TEST_F(MasterTest, TheMasterMakesTheSequenceObjectsAndArms) {
    work.first_call = 0;
    tick();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::array<std::uint32_t, 5>{0x8023FCFC, bits(500.0f), bits(250.0f), bits(650.0f), 0}));
    EXPECT_EQ(groups[1], (std::array<std::uint32_t, 5>{0x8023FD24, bits(400.0f), bits(250.0f), bits(750.0f), 0}));
    EXPECT_EQ(groups[2], (std::array<std::uint32_t, 5>{0x8023FD4C, bits(300.0f), bits(250.0f), bits(650.0f), 0}));
    EXPECT_EQ(sequence().armed, 1);
    EXPECT_EQ(sequence().row, 2);
    sequence().result = -1;
    tick();
    tick();
    EXPECT_EQ(groups.size(), 3u) << "none made after a wrong sequence";
    EXPECT_EQ(sequence().armed, 1);
    EXPECT_EQ(sequence().result, 0);
}

// With flag 37 clear a right result sets the flag and freezes the world, the master alone running;
// it rises from 300 below at 3 a frame to its place, where the world resumes, then makes eight
// ring objects 10 frames apart above itself, in state 8 and unscaled, with angles 315 down to 0.
TEST_F(MasterTest, TheFirstRightSequenceRaisesTheMasterAndMakesItsRing) {
    object.y = 200.0f;
    work.first_call = 1;
    sequence().result = 1;
    tick();
    EXPECT_EQ(object.state, kMasterRising);
    EXPECT_TRUE(flag(kMasterFlag));
    ASSERT_EQ(recent(fn3::velm_world_set_running).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_world_set_running)[0].args[0], 0u);
    ASSERT_EQ(recent(fn3::velm_object_set_running).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_set_running)[0].args[1], object.address());
    groups.clear();
    int ticks = 0;
    while (work.counter[0] == 0 && ticks < 200) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 115) << "14 frames before it starts, then 100 of 3 units and the frame it arrives";
    EXPECT_EQ(bits(object.y), bits(500.0f));
    EXPECT_EQ(recent(fn3::velm_world_set_running).back().args[0], 1u);
    for (const auto& g : groups) {
        EXPECT_EQ(g[0], 0x801FC5DCu);
    }
    EXPECT_EQ(groups.size(), 8u) << "on its first frame and every 15 after";
    groups.clear();
    std::vector<std::int16_t> angles;
    std::vector<int> made_at;
    for (int t = 1; t <= 95 && object.state == kMasterRising; ++t) {
        made_work.counter[8] = -1;
        const std::size_t before = groups.size();
        tick();
        if (groups.size() > before) {
            made_at.push_back(t);
            angles.push_back(made_work.counter[8]);
            EXPECT_EQ(made.state, kRingState);
            EXPECT_EQ(bits(made.scale_x), bits(0.0f));
        }
    }
    EXPECT_EQ(angles, (std::vector<std::int16_t>{315, 270, 225, 180, 135, 90, 45, 0}));
    EXPECT_EQ(made_at, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    ASSERT_EQ(groups.size(), 8u);
    EXPECT_EQ(groups[0], (std::array<std::uint32_t, 5>{0x801FC7E0, bits(965.0f), bits(750.0f), bits(-60.0f), 0}));
    EXPECT_EQ(groups[1][0], 0x801FC770u);
    EXPECT_EQ(object.state, 1);
}

// Made while flag 37 is set it stands at its spawn height; a right sequence then makes three new
// sequence objects instead of rising.
TEST_F(MasterTest, WithFlag37SetARightSequenceOnlyMakesNewObjects) {
    spawn_at(5, 500, 7, 0, 0);
    made.y = 500.0f;
    call().call_at(fn::velm_s47_8023F738);
    EXPECT_EQ(bits(made.y), bits(200.0f)) << "300 low while flag 37 is clear";
    set_flag(kMasterFlag);
    made.y = 500.0f;
    call().call_at(fn::velm_s47_8023F738);
    EXPECT_EQ(bits(made.y), bits(500.0f));
    groups.clear();
    work.first_call = 1;
    sequence().result = 1;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_TRUE(recent(fn3::velm_world_set_running).empty());
    sequence().result = 0;
    tick();
    EXPECT_EQ(groups.size(), 3u);
}

}  // namespace section47_sequence_test
