// The object library's orientation and player tests on tables of cases: angles and distances to
// the player's body, the turn and step rules with their wrap at 0 and 360, bounces, contacts, the
// work setters and the routines kinds reach through their descriptors. Float results bit for bit,
// hand-worked where exact, else from object_library_steps.py.
#include "game/section03/object_orientation.h"
#include "game/section00/model_instance.h"
#include "game/section01/functions.h"
#include "object_library_fixture.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace object_orientation_test {

using namespace game::section03;
using game::section00::kRandomState;
using section03_test::ObjectLibraryTest;

class ObjectOrientationTest : public ObjectLibraryTest {
protected:
    float call_with_float(guest_func fn, float value) {
        return call().arg(object.address()).arg_float_bits(value).call(fn).f0();
    }
    std::uint32_t test_with_float(guest_func fn, float value) {
        return call().arg(object.address()).arg_float_bits(value).call(fn).v0();
    }
    std::int32_t direction(guest_func fn, float tolerance) {
        return call().arg(object.address()).arg_float_bits(tolerance).call(fn).s_v0();
    }
};

TEST_F(ObjectOrientationTest, AngleAndPitchToThePlayersBody) {
    struct Case {
        float ox, oy, oz, px, py, pz;
        std::uint32_t angle, pitch;
    };
    const Case cases[] = {
        {10.5f, 20.25f, -30.75f, 110.5f, 0.0f, 69.25f, 0x42340053, 0x43AC267C},
        {10.5f, 20.25f, -30.75f, -89.5f, 100.0f, -130.75f, 0x43610015, 0x439DAB8F},
        // On top of the body: the heading of (0, 0) is 270 and the pitch 90.
        {0.0f, 0.0f, 0.0f, 0.0f, -60.0f, 0.0f, 0x43870000, 0x42B40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        place(c.ox, c.oy, c.oz);
        place_player(c.px, c.py, c.pz);
        EXPECT_EQ(bits(call(velm_object_angle_to_player, {object.address()}).f0()), c.angle);
        EXPECT_EQ(bits(call(velm_object_pitch_to_player, {object.address()}).f0()), c.pitch);
    }
}

TEST_F(ObjectOrientationTest, RadiusTestsAreStrictAndAimAtTheBody) {
    // dx 3, body dy 2, dz 4: 29 in space, 25 on the ground plane, 13 in x and height.
    place(10.0f, 20.0f, 30.0f);
    place_player(13.0f, 20.0f + 2.0f - 60.0f, 34.0f);
    struct Case {
        float r;
        std::uint32_t space, ground, upright;
    };
    for (const Case c : {Case{0.0f, 0, 0, 0}, Case{3.5f, 0, 0, 0}, Case{4.0f, 0, 0, 1}, Case{5.0f, 0, 0, 1},
                         Case{5.25f, 0, 1, 1}, Case{5.5f, 1, 1, 1}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(test_with_float(velm_object_player_within_radius, c.r), c.space);
        EXPECT_EQ(test_with_float(velm_object_player_within_xz_radius, c.r), c.ground);
        EXPECT_EQ(test_with_float(velm_object_player_within_xy_radius, c.r), c.upright);
    }
}

TEST_F(ObjectOrientationTest, TheTurnRuleWrapsAndKeepsItsToleranceOpenAtBothEnds) {
    struct Case {
        float from, to, tolerance;
        std::int32_t direction;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 0.0f, 1},                               // up across 360
        {10.0f, 350.0f, 0.0f, -1},                              // down across 0
        {40.0f, 40.0f, 0.0f, 1},                                // no difference and no tolerance still turns up
        {0.1f, 180.1f, 0.0f, -1},                               // exactly opposite turns down
        {100.0f, 250.0f, 10.0f, 1}, {350.0f, 10.0f, 30.0f, 0},  // within the tolerance above
        {10.0f, 350.0f, 30.0f, 0},                              // within the tolerance below
        {340.0f, 10.0f, 30.0f, 1},                              // a difference of exactly the tolerance is outside
        {10.0f, 340.0f, 30.0f, -1},                             // and so is one of exactly 360 less the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.to);
        EXPECT_EQ(call().f12(c.from).f14(c.to).arg_float_bits(c.tolerance).call(velm_angle_turn_direction).s_v0(),
                  c.direction);
    }
}

TEST_F(ObjectOrientationTest, TurnDirectionsComparePlayerAngleWithHeadingYawOrPitch) {
    place(0.0f, 0.0f, 0.0f);
    place_player(50.0f, -10.0f, 0.0f);  // angle 90; pitch just below 315 (body 50 up, 50 away)
    work.heading = 80.0f;
    object.rotation_y = 100.0f;
    work.pitch = 300.0f;
    EXPECT_EQ(direction(velm_object_turn_direction_to_player, 5.0f), 1);
    EXPECT_EQ(direction(velm_object_model_turn_direction_to_player, 5.0f), -1);
    EXPECT_EQ(direction(velm_object_turn_direction_to_player, 10.5f), 0);
    EXPECT_EQ(direction(velm_object_pitch_turn_direction_to_player, 3.0f), 1);
    work.pitch = 316.0f;
    EXPECT_EQ(direction(velm_object_pitch_turn_direction_to_player, 3.0f), 0);
    work.pitch = 320.0f;
    EXPECT_EQ(direction(velm_object_pitch_turn_direction_to_player, 3.0f), -1);
}

std::vector<std::uint32_t> g_latches;

TEST_F(ObjectOrientationTest, TurningTowardThePlayerStepsAcrossTheWrapOrSnapsToTheTarget) {
    struct Case {
        float px, pz;  // the player's direction from the origin
        float heading, step;
        std::uint32_t turned;
    };
    const Case cases[] = {
        {50.0f, 0.0f, 80.0f, 5.0f, bits(85.0f)},   // toward 90
        {50.0f, 0.0f, 88.0f, 5.0f, bits(90.0f)},   // within a step: the exact angle
        {50.0f, 0.0f, 358.0f, 5.0f, bits(3.0f)},   // up across 360
        {-50.0f, 0.0f, 2.0f, 5.0f, bits(357.0f)},  // down across 0 toward 270
        {0.0f, 50.0f, 355.0f, 10.0f, bits(0.0f)},  // toward 0 from below, within the step
        {0.0f, 50.0f, 352.0f, 5.0f, bits(357.0f)},
    };
    velm_native_enemy_latch_heading_turn.install([](std::uint8_t* rdram, guest_context*, std::uint32_t exit) {
        g_latches.push_back(exit);
        g_latches.push_back(bits(GuestMemory{rdram}.f32(kWork + 0x04)));
    });
    place(0.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        place_player(c.px, 0.0f, c.pz);
        work.heading = c.heading;
        g_latches.clear();
        EXPECT_EQ(bits(call_with_float(velm_object_turn_toward_player, c.step)), c.turned);
        EXPECT_EQ(bits(work.heading), bits(c.heading)) << "the caller stores the angle";
        EXPECT_EQ(g_latches, (std::vector<std::uint32_t>{0, bits(c.heading), 1, bits(c.heading)}));
    }
}

TEST_F(ObjectOrientationTest, TurningThePitchTowardThePlayerSnapsToTheUnfoldedPitch) {
    place(0.0f, 0.0f, 0.0f);
    place_player(0.0f, -10.0f, 50.0f);  // the body 50 up and 50 along z: just below 315
    struct Case {
        float pitch, step;
        std::uint32_t turned;
    };
    for (const Case c : {Case{300.0f, 3.0f, bits(303.0f)}, Case{314.0f, 3.0f, 0x439D7FF6},
                         Case{330.0f, 3.0f, bits(327.0f)}, Case{2.0f, 4.0f, bits(358.0f)}}) {
        SCOPED_TRACE(c.pitch);
        work.pitch = c.pitch;
        EXPECT_EQ(bits(call_with_float(velm_object_turn_pitch_toward_player, c.step)), c.turned);
    }
}

TEST_F(ObjectOrientationTest, BouncesMirrorTheHeadingByQuadrantAndAddTheRandomTurn) {
    struct Case {
        float heading;
        std::int32_t side;
        float bounced;
    };
    // The random state 0 steps to -1, which turns by 0.
    const Case cases[] = {
        {45.0f, 0, 225.0f},  {45.0f, 2, 135.0f},   {45.0f, -3, 315.0f}, {90.0f, 0, 270.0f},   {90.0f, 1, 270.0f},
        {90.0f, -1, 90.0f},  {180.0f, 0, 0.0f},    {180.0f, 1, 0.0f},   {180.0f, -1, 180.0f}, {270.0f, 0, 90.0f},
        {270.0f, 1, 90.0f},  {270.0f, -1, 270.0f}, {300.0f, 0, 120.0f}, {300.0f, 7, 60.0f},   {300.0f, -7, 240.0f},
        {200.0f, 4, 340.0f}, {200.0f, -4, 160.0f}, {120.0f, 4, 240.0f}, {120.0f, -4, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        SCOPED_TRACE(c.side);
        mem.set_u16(kRandomState, 0);
        work.heading = c.heading;
        EXPECT_EQ(bits(call().arg(object.address()).arg(c.side).call(velm_object_bounce_heading).f0()),
                  bits(c.bounced));
        EXPECT_EQ(mem.u16(kRandomState), 0xFFFF) << "the generator steps on every call";
    }
}

TEST_F(ObjectOrientationTest, TheRandomTurnOfABounceIsTenDegreesAStep) {
    struct Case {
        std::uint16_t state;
        float heading, pitch;
    };
    // From states 30, 60 and 51629 the generator gives -1, 1 and, on its new value -32768, 2.
    for (const Case c : {Case{30, 125.0f, 270.0f}, Case{60, 145.0f, 290.0f}, Case{51629, 155.0f, 300.0f}}) {
        SCOPED_TRACE(c.state);
        work.heading = 45.0f;
        mem.set_u16(kRandomState, c.state);
        EXPECT_EQ(bits(call().arg(object.address()).arg(1).call(velm_object_bounce_heading).f0()), bits(c.heading));
        work.pitch = 100.0f;
        mem.set_u16(kRandomState, c.state);
        EXPECT_EQ(bits(call().arg(object.address()).arg(0).call(velm_object_bounce_pitch).f0()), bits(c.pitch));
    }
    mem.set_u16(kRandomState, 0);
    EXPECT_EQ(bits(call().arg(object.address()).arg(5).call(velm_object_bounce_pitch).f0()), bits(100.0f))
        << "any other side keeps the pitch";
}

TEST_F(ObjectOrientationTest, ContactAnglesReverseAndTheContactTestCountsTwoTypes) {
    work.angle = 200.0f;
    work.contact_direction = 90.5f;
    EXPECT_EQ(bits(call(velm_object_angle_e8_reversed, {object.address()}).f0()), bits(20.0f));
    EXPECT_EQ(bits(call(velm_object_contact_angle_reversed, {object.address()}).f0()), bits(270.5f));
    struct Case {
        std::int16_t slot, type;
        std::uint32_t contact;
    };
    for (const Case c : {Case{-1, 1, 0}, Case{-1, 16, 0}, Case{5, 1, 1}, Case{5, 16, 1}, Case{5, 2, 0}, Case{0, 16, 1},
                         Case{7, 0, 0}, Case{7, 17, 0}}) {
        work.contact_slot = c.slot;
        work.contact_type = c.type;
        EXPECT_EQ(call(velm_object_has_contact, {object.address()}).v0(), c.contact) << c.slot << " " << c.type;
    }
}

TEST_F(ObjectOrientationTest, EachWorkSetterStoresTheLowBitsOfItsArgumentInItsOwnField) {
    struct Case {
        std::uint32_t function;
        std::uint32_t offset;
        std::uint32_t width;
    };
    const Case cases[] = {
        {fn::velm_object_work_set_hword_22, 0x22, 2}, {fn::velm_object_work_set_hword_e4, 0xE4, 2},
        {fn::velm_object_work_set_hword_d2, 0xD2, 2}, {fn::velm_object_work_set_byte_db, 0xDB, 1},
        {fn::velm_object_work_set_byte_dc, 0xDC, 1},  {fn::velm_object_work_set_byte_dd, 0xDD, 1},
        {fn::velm_object_work_set_byte_de, 0xDE, 1},  {fn::velm_object_work_set_byte_df, 0xDF, 1},
        {fn::velm_object_set_draw_variant, 0xCA, 1},  {fn::velm_object_work_set_byte_2b, 0x2B, 1},
        {fn::velm_object_set_anim_rate, 0xCC, 4},
    };
    constexpr std::uint32_t kValue = 0xC1A2B3F4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        for (std::uint32_t i = 0; i < kObjectWorkSize; ++i) {
            mem.set_u8(kWork + i, static_cast<std::uint8_t>(0x11 + i));
        }
        call().arg(object.address()).arg(kValue).arg(0x55667788u).call_at(c.function);
        for (std::uint32_t i = 0; i < kObjectWorkSize; ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.width;
            const std::uint32_t shift = 8 * (c.offset + c.width - 1 - i);
            const auto expected = static_cast<std::uint8_t>(inside ? kValue >> shift : 0x11 + i);
            ASSERT_EQ(mem.u8(kWork + i), expected) << "byte " << i;
        }
    }
    // The shadow byte takes the third argument; callers pass 0 as the second.
    call().arg(object.address()).arg(0u).arg(0x1234u).call(velm_object_work_set_byte_2c);
    EXPECT_EQ(work.shadow, 0x34);
}

TEST_F(ObjectOrientationTest, TheGameByteIsReadUnsigned) {
    mem.set_u8(0x801B36FC, 0xCF);
    EXPECT_EQ(call(velm_game_byte_15_get).v0(), 0xCFu);
}

TEST_F(ObjectOrientationTest, ThePlayerExaminesWithTheButtonNearAndNoMessageOpen) {
    std::uint32_t message_open = 0;
    std::size_t window_tests = 0;
    stand_in(game::section01::fn::velm_message_is_open, [&](std::uint8_t*, guest_context* c) {
        ++window_tests;
        guest_return(c, message_open);
    });
    place(0.0f, 0.0f, 0.0f);
    place_player(3.0f, -60.0f, 4.0f);  // the body 5 away
    struct Case {
        std::uint16_t pressed;
        std::uint32_t open;
        std::int32_t radius;
        std::uint32_t examines;
        std::size_t window_tests;
    };
    const Case cases[] = {
        {0x4000, 0, 6, 1, 1}, {0x4000 | 0x8000, 0, 6, 1, 1},
        {0x4000, 1, 6, 0, 1}, {0x4000, 0, 5, 0, 1},  // strictly inside
        {0xBFFF, 0, 6, 0, 0},                        // no window test without the button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        window_tests = 0;
        mem.set_u16(game::section00::kCurrentPadNewlyPressed, c.pressed);
        message_open = c.open;
        EXPECT_EQ(call().arg(object.address()).arg(c.radius).call(velm_object_player_examines).v0(), c.examines);
        EXPECT_EQ(window_tests, c.window_tests);
    }
}

// The part model the scale setter reaches through part slot 0 of the object.
class ScaleSetterTest : public ObjectOrientationTest {
protected:
    static constexpr std::uint32_t kModel = 0x80530000;
    ScaleSetterTest() { object.part_handle(0) = kModel; }
    game::section00::velm_model_instance model() const { return {mem, kModel}; }
};

TEST_F(ScaleSetterTest, TheScaleGoesToThePartAndMarksTheObjectScaledBelowOne) {
    struct Case {
        float scale;
        std::uint8_t scaled;
    };
    for (const Case c : {Case{1.0f, 0}, Case{0.999f, 1}, Case{1.5f, 0}, Case{0.0f, 1}, Case{-2.0f, 1},
                         Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
        SCOPED_TRACE(c.scale);
        work.scaled = c.scaled == 0 ? 1 : 0;
        call().arg(object.address()).arg(0u).arg_float_bits(c.scale).call(velm_object_set_scale);
        EXPECT_EQ(bits(model().opacity), bits(c.scale));
        EXPECT_EQ(work.scaled, c.scaled);
    }
}

class WatchPlayerTest : public ScaleSetterTest {
protected:
    WatchPlayerTest() {
        mem.set_u32(kCurrentObject, object.address());
        mem.set_u32(kCurrentWork, kWork);
        place(0.0f, 0.0f, 0.0f);
        move(1.5f, -2.5f, 3.5f);
        work.pitch = 200.0f;
        model().opacity = 0.75f;
    }
};

TEST_F(WatchPlayerTest, TheFirstCallSetsTheWatchUpAndLaterOnesKeepIt) {
    place_player(700.0f, -10.0f, 0.0f);
    call(velm_object_watch_player);
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(bits(work.speed), bits(8.0f));
    EXPECT_EQ(bits(work.vertical_speed), bits(8.0f));
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(bits(work.target_scale), bits(1.0f));
    const std::uint8_t axes[3] = {mem.u8(object.address() + velm_object_record::kRotationAxisOrder),
                                  mem.u8(object.address() + velm_object_record::kRotationAxisOrder + 1),
                                  mem.u8(object.address() + velm_object_record::kRotationAxisOrder + 2)};
    const std::uint8_t steps[3] = {mem.u8(object.address() + velm_object_record::kTransformOrder),
                                   mem.u8(object.address() + velm_object_record::kTransformOrder + 1),
                                   mem.u8(object.address() + velm_object_record::kTransformOrder + 2)};
    EXPECT_EQ((std::vector<std::uint8_t>(axes, axes + 3)), (std::vector<std::uint8_t>{2, 0, 1}));
    EXPECT_EQ((std::vector<std::uint8_t>(steps, steps + 3)), (std::vector<std::uint8_t>{1, 2, 0}));
    work.speed = 5.0f;
    work.counter[0] = 9;
    call(velm_object_watch_player);
    EXPECT_EQ(bits(work.speed), bits(5.0f));
    EXPECT_EQ(work.counter[0], 9);
}

TEST_F(WatchPlayerTest, TheObjectFacesThePlayerStandsStillAndShrinksNearIt) {
    struct Case {
        float px;
        std::uint32_t opacity;
        std::uint8_t scaled;
    };
    // The body 50 up: 700 away it lies beyond the radius of 500, 50 away inside it.
    for (const Case c : {Case{700.0f, bits(0.75f), 7}, Case{50.0f, bits(0.3f), 1}}) {
        SCOPED_TRACE(c.px);
        work.first_call = 1;
        work.pitch = 200.0f;
        work.scaled = 7;
        move(1.5f, -2.5f, 3.5f);
        place_player(c.px, -10.0f, 0.0f);
        call(velm_object_watch_player);
        // From 200 one step of 3 up toward the body; the model folds 203 to 540 - 203.
        EXPECT_EQ(bits(work.pitch), bits(203.0f));
        EXPECT_EQ(bits(object.rotation_x), bits(337.0f));
        EXPECT_EQ(bits(object.rotation_y), bits(90.0f));
        EXPECT_EQ(bits(work.velocity_x), bits(0.0f));
        EXPECT_EQ(bits(work.velocity_y), bits(0.0f));
        EXPECT_EQ(bits(work.velocity_z), bits(0.0f));
        EXPECT_EQ(bits(model().opacity), c.opacity);
        EXPECT_EQ(work.scaled, c.scaled);
    }
}

class FixedGroupTest : public section03_test::ObjectWorldTest {};
using section03_test::bits;

TEST_F(FixedGroupTest, TheFixedGroupIsCreatedAtTheSpawnContextsPlace) {
    const std::vector<std::uint16_t> values = objects({object(3)});
    for (std::size_t i = 0; i < values.size(); ++i) {
        mem.set_u16(kFixedGroupDescription + 2 * static_cast<std::uint32_t>(i), values[i]);
    }
    const velm_spawn_context spawn{mem, kSpawnContext};
    spawn.x = -120;
    spawn.y = 45;
    spawn.z = 3000;
    spawn.parameter[0] = 270;
    const std::uint32_t leader = call().call_at(fn::velm_spawn_fixed_group).v0();
    ASSERT_EQ(leader, object_record_address(30));
    const velm_object_record created{mem, leader};
    EXPECT_EQ(bits(created.x), bits(-120.0f));
    EXPECT_EQ(bits(created.y), bits(45.0f));
    EXPECT_EQ(bits(created.z), bits(3000.0f));
    EXPECT_EQ(bits(created.rotation_y), bits(270.0f));
    EXPECT_EQ(work(30).kind, 3);
}

}  // namespace object_orientation_test
