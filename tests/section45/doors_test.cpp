// Section 45's doors: the sliding doors' spawn and their 210-unit moves, the animated doors'
// spawn and their opening and closing animations, the dead band between the distances at which a
// door opens and closes, and kind 504's flag.
#include "../stage_overlays/stage_object_world.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section03/object_orientation.h"
#include "game/section45/addresses.h"
#include "game/section45/animated_doors.h"
#include "game/section45/sliding_doors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section45_doors_test {

using namespace game::section45;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using stage_overlay_test::bits;

// A door kind: its spawn and behaviour routines, its list and the distance beyond which it closes.
struct DoorKind {
    std::int16_t kind;
    std::uint32_t spawn;
    std::uint32_t behaviour;
    std::uint32_t list;
    float closes_beyond;
};
const DoorKind kSlidingDoors[] = {
    {501, 0x8023D6D0, 0x8023DA00, 0x8023EF20, 600.0f},
    {508, 0x8023E474, 0x8023E7A4, 0x8023EF94, 600.0f},
    {509, 0x8023E824, 0x8023EB54, 0x8023EFA8, 600.0f},
};
const DoorKind kAnimatedDoors[] = {
    {502, 0x8023DA80, 0x8023DD4C, 0x8023EF34, 600.0f},
    {503, 0x8023DDCC, 0x8023E098, 0x8023EF54, 500.0f},
    {504, 0x8023E118, 0x8023E3F4, 0x8023EF74, 500.0f},
    {510, 0x8023EBD4, 0x8023EEA0, 0x8023EFBC, 500.0f},
};
const DoorKind kEveryDoor[] = {kSlidingDoors[0],  kSlidingDoors[1],  kSlidingDoors[2], kAnimatedDoors[0],
                               kAnimatedDoors[1], kAnimatedDoors[2], kAnimatedDoors[3]};

class DoorTest : public stage_overlay_test::StageObjectWorldTest {
protected:
    DoorTest() : StageObjectWorldTest(velm_section45_definition()) {
        stand_ins({fn0::velm_object_part_set_hidden, fn3::velm_object_work_set_hword_22,
                   fn0::velm_object_part_set_anim_time});
        answer_float(fn0::velm_object_part_get_anim_length, animation_length);
        // The point of the door's frame where it stands open: the matrix's translation is the door's
        // position, and the point comes out where the case says.
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t*, guest_context* c) {
            const auto sp = static_cast<std::uint32_t>(c->r[29]);
            const auto matrix = static_cast<std::uint32_t>(c->r[4]);
            transformed.push_back({static_cast<std::uint32_t>(c->r[5]), static_cast<std::uint32_t>(c->r[6]),
                                   static_cast<std::uint32_t>(c->r[7]), mem.u32(matrix + 48), mem.u32(matrix + 52),
                                   mem.u32(matrix + 56)});
            mem.set_f32(mem.u32(sp + 16), -137.5f);
            mem.set_f32(mem.u32(sp + 20), 999.0f);
            mem.set_f32(mem.u32(sp + 24), 412.25f);
        });
        made.x = 72.5f;
        made.y = 18.0f;
        made.z = -40.25f;
        made.rotation_y = 0.0f;
        object.rotation_y = 30.0f;
        object.state = kDoorIdle;
    }

    std::uint32_t hook_value(std::uint32_t address) const {
        const auto found = recent(address);
        return found.empty() ? 0xFFFFFFFFu : found.back().args[1];
    }
    // The sounds started since the last forget_calls(): sound slot, effect and parameter.
    std::vector<std::array<std::uint32_t, 3>> sounds() const {
        std::vector<std::array<std::uint32_t, 3>> found;
        for (const auto& c : recent(fn0::velm_object_play_sound)) {
            found.push_back({c.args[1], c.args[2], c.args[3]});
        }
        return found;
    }
    // The part-0 hide and show calls' modes.
    std::vector<std::uint32_t> hidden_modes() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_set_hidden)) {
            EXPECT_EQ(c.args[1], 0u);
            found.push_back(c.args[2]);
        }
        return found;
    }
    void tick(const DoorKind& d) { call().call_at(d.behaviour); }

    float animation_length = 47.5f;
    std::vector<std::array<std::uint32_t, 6>> transformed;
};

const std::array<std::uint32_t, 3> kDoorSoundStart{0, 252, 1};

// Made with the player nearer than 400 a sliding door stands open: moved in x and z (not in
// height) to the point (-210, 0, 0) of its own frame, which the door's position translates; at 400
// or beyond it stays where it was made, closed.
TEST_F(DoorTest, ASlidingDoorMadeWithThePlayerNearStandsOpen) {
    created = made.address();
    for (const DoorKind& d : kSlidingDoors) {
        for (const float distance : {399.5f, 400.0f}) {
            SCOPED_TRACE(testing::Message() << d.kind << " " << distance);
            player_distance = distance;
            made.x = 72.5f;
            made.z = -40.25f;
            made_work.counter[8] = 7;
            transformed.clear();
            forget_calls();
            call().call_at(d.spawn);
            ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
            EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], d.list);
            EXPECT_EQ(bits(made.y), bits(18.0f));
            if (distance < 400.0f) {
                ASSERT_EQ(transformed.size(), 1u);
                EXPECT_EQ(transformed[0], (std::array<std::uint32_t, 6>{bits(-210.0f), bits(0.0f), bits(0.0f),
                                                                        bits(72.5f), bits(18.0f), bits(-40.25f)}));
                EXPECT_EQ(bits(made.x), bits(-137.5f));
                EXPECT_EQ(bits(made.z), bits(412.25f));
                EXPECT_EQ(made_work.counter[8], 1);
            } else {
                EXPECT_TRUE(transformed.empty());
                EXPECT_EQ(bits(made.x), bits(72.5f));
                EXPECT_EQ(made_work.counter[8], 0);
            }
        }
    }
    created = 0;
    forget_calls();
    player_distance = 0.0f;
    call().call_at(kSlidingDoors[0].spawn);
    EXPECT_TRUE(transformed.empty()) << "nothing made, nothing moved";
}

// Closed with the player within 400, a door starts opening along yaw + 270 at 30 units a tick
// with sound 252 on its starting tick, which does not move it; it moves on the next 7 ticks (210
// units) and stops on the 8th, open. Beyond 600 it closes the same way along yaw + 90.
TEST_F(DoorTest, ASlidingDoorMovesSevenTicksOfThirtyUnitsAndStopsOnTheEighth) {
    for (const DoorKind& d : kSlidingDoors) {
        SCOPED_TRACE(d.kind);
        struct Move {
            float distance;
            std::int32_t state;
            float heading;
            std::int16_t open_after;
        };
        const Move moves[] = {{399.0f, kDoorOpening, 300.0f, 1}, {600.0f, kDoorClosing, 120.0f, 0}};
        work.counter[8] = 0;
        work.speed = 0.0f;
        for (const Move& m : moves) {
            SCOPED_TRACE(m.state);
            player_distance = m.distance;
            forget_calls();
            tick(d);
            EXPECT_EQ(object.state, m.state);
            EXPECT_EQ(bits(work.heading), bits(m.heading));
            EXPECT_EQ(bits(work.speed), bits(30.0f));
            EXPECT_EQ(work.counter[0], 0);
            EXPECT_TRUE(recent(fn3::velm_object_set_velocity_from_heading).empty()) << "not moved yet";
            float moved = 0.0f;
            int ticks = 0;
            while (object.state == m.state && ticks < 20) {
                forget_calls();
                tick(d);
                ++ticks;
                ASSERT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), 1u);
                moved += work.speed;
            }
            EXPECT_EQ(ticks, 8);
            EXPECT_EQ(bits(moved), bits(210.0f));
            EXPECT_EQ(work.counter[8], m.open_after);
            EXPECT_EQ(object.state, kDoorIdle);
            EXPECT_EQ(bits(work.speed), bits(0.0f));
        }
    }
}

// A door that starts a move or an animation plays sound 252 (restarted, parameter 1) in sound slot
// 0 once, on the starting tick; the move's own ticks play nothing.
TEST_F(DoorTest, EveryDoorPlaysItsSoundOnceAMove) {
    ended = 0;
    for (const DoorKind& d : kEveryDoor) {
        {
            SCOPED_TRACE(d.kind);
            set_flags({43});
            object.state = kDoorIdle;
            work.counter[8] = 0;
            work.speed = 0.0f;
            player_distance = 10.0f;
            forget_calls();
            for (int t = 0; t < 7; ++t) {
                tick(d);
            }
            EXPECT_NE(object.state, kDoorIdle);
            EXPECT_EQ(sounds(), (std::vector<std::array<std::uint32_t, 3>>{kDoorSoundStart}));
        }
    }
}

// Between the distance within which a door opens (400) and the one beyond which it closes, the
// door is left as it is, open or closed: no state, no animation, no sound.
TEST_F(DoorTest, ThePlayerBetweenTheTwoDistancesChangesNothing) {
    set_flags({43});
    for (const DoorKind& d : kEveryDoor) {
        {
            for (const float distance : {400.0f, 450.0f, d.closes_beyond - 0.5f}) {
                for (const std::int16_t open : {std::int16_t{0}, std::int16_t{1}}) {
                    SCOPED_TRACE(testing::Message() << d.kind << " " << distance << " " << open);
                    object.state = kDoorIdle;
                    work.counter[8] = open;
                    work.speed = 0.0f;
                    work.heading = 11.0f;
                    player_distance = distance;
                    forget_calls();
                    tick(d);
                    EXPECT_EQ(object.state, kDoorIdle);
                    EXPECT_EQ(work.counter[8], open);
                    EXPECT_EQ(bits(work.heading), bits(11.0f));
                    EXPECT_TRUE(sounds().empty());
                    EXPECT_TRUE(animations().empty());
                    EXPECT_TRUE(recent(fn3::velm_object_work_set_hword_22).empty());
                }
            }
        }
    }
}

// Made with the player within 400 an animated door stands open: part 0 hidden, resource index 1;
// else it is closed and shows the closing animation's last frame (its time set to its length,
// held), its resource index untouched.
TEST_F(DoorTest, AnAnimatedDoorMadeWithThePlayerNearStandsOpenAndHidden) {
    created = made.address();
    for (const DoorKind& d : kAnimatedDoors) {
        for (const float distance : {0.0f, 400.0f}) {
            SCOPED_TRACE(testing::Message() << d.kind << " " << distance);
            player_distance = distance;
            made_work.counter[8] = 7;
            forget_calls();
            call().call_at(d.spawn);
            ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
            EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], d.list);
            if (distance < 400.0f) {
                EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{1});
                EXPECT_EQ(hook_value(fn3::velm_object_work_set_hword_22), 1u);
                EXPECT_EQ(made_work.counter[8], 1);
                EXPECT_TRUE(animations().empty());
            } else {
                EXPECT_TRUE(hidden_modes().empty());
                EXPECT_TRUE(recent(fn3::velm_object_work_set_hword_22).empty());
                EXPECT_EQ(made_work.counter[8], 0);
                EXPECT_EQ(animations(), std::vector<std::uint32_t>{1});
                const auto times = recent(fn0::velm_object_part_set_anim_time);
                ASSERT_EQ(times.size(), 1u);
                EXPECT_EQ(times[0].args,
                          (std::array<std::uint32_t, 4>{made.address(), 0, bits(47.5f), times[0].args[3]}));
                const auto holds = recent(fn0::velm_object_part_set_anim_hold);
                ASSERT_EQ(holds.size(), 1u);
                EXPECT_EQ(holds[0].args[2], 1u);
            }
        }
    }
}

// Closed, with the player within 400: the opening animation, resource index 1, and once it has
// ended the door is hidden and open. Beyond its closing distance it is shown at once with the
// closing animation and resource index 0, and once that has ended it is closed, still shown.
TEST_F(DoorTest, AnAnimatedDoorOpensHiddenAndClosesShown) {
    set_flags({43});
    for (const DoorKind& d : kAnimatedDoors) {
        SCOPED_TRACE(d.kind);
        object.state = kDoorIdle;
        work.counter[8] = 0;
        player_distance = 399.0f;
        ended = 0;
        forget_calls();
        tick(d);
        EXPECT_EQ(object.state, kDoorOpening);
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
        EXPECT_EQ(hook_value(fn3::velm_object_work_set_hword_22), 1u);
        EXPECT_EQ(recent(fn0::velm_object_part_set_anim_hold).size(), 1u);
        EXPECT_TRUE(hidden_modes().empty());
        forget_calls();
        tick(d);
        tick(d);
        EXPECT_EQ(object.state, kDoorOpening) << "until its animation ends";
        EXPECT_TRUE(hidden_modes().empty());
        ended = 1;
        tick(d);
        EXPECT_EQ(object.state, kDoorIdle);
        EXPECT_EQ(work.counter[8], 1);
        EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{1});

        player_distance = d.closes_beyond;
        ended = 0;
        forget_calls();
        tick(d);
        EXPECT_EQ(object.state, kDoorClosing);
        EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{0}) << "shown from the first closing tick";
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{1});
        EXPECT_EQ(hook_value(fn3::velm_object_work_set_hword_22), 0u);
        EXPECT_EQ(work.counter[8], 1) << "open until the animation ends";
        forget_calls();
        ended = 1;
        tick(d);
        EXPECT_EQ(object.state, kDoorIdle);
        EXPECT_EQ(work.counter[8], 0);
        EXPECT_TRUE(hidden_modes().empty()) << "it stays shown";
    }
}

// Kind 504 stays closed while event flag 43 is clear, however near the player is; with the flag
// set it opens, and once open it closes by distance alone, the flag cleared again.
TEST_F(DoorTest, Kind504OpensOnlyWhileFlag43IsSet) {
    const DoorKind& d = kAnimatedDoors[2];
    player_distance = 0.0f;
    set_flags({});
    for (int t = 0; t < 5; ++t) {
        tick(d);
    }
    EXPECT_EQ(object.state, kDoorIdle);
    EXPECT_EQ(work.counter[8], 0);
    set_flag(43);
    tick(d);
    EXPECT_EQ(object.state, kDoorOpening);
    ended = 1;
    tick(d);
    EXPECT_EQ(work.counter[8], 1);
    set_flags({});
    player_distance = 500.0f;
    tick(d);
    EXPECT_EQ(object.state, kDoorClosing);
}

// States other than 1, 2 and 3 do nothing, for every kind.
TEST_F(DoorTest, OtherStatesDoNothing) {
    ended = 1;
    player_distance = 0.0f;
    for (const DoorKind& d : kEveryDoor) {
        {
            for (const std::int32_t state : {0, 4, 10, 100}) {
                SCOPED_TRACE(testing::Message() << d.kind << " " << state);
                object.state = state;
                work.counter[8] = 0;
                forget_calls();
                tick(d);
                EXPECT_EQ(object.state, state);
                EXPECT_EQ(work.counter[8], 0);
                EXPECT_TRUE(sounds().empty());
            }
        }
    }
}

}  // namespace section45_doors_test
