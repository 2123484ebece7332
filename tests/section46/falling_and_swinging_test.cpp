// Section 46's falling pieces (kind 556) and their creation entry, its switch (kind 557) and its
// swinging objects (kind 558).
#include "game/section03/object_creation.h"
#include "game/section46/addresses.h"
#include "game/section46/falling_pieces.h"
#include "game/section46/hook_sites.h"
#include "game/section46/switch_and_swingers.h"
#include "section46_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section46_falling_and_swinging_test {

using namespace game::section46;
using namespace section46_world;

class FallingAndSwingingTest : public Section46Test {
protected:
    FallingAndSwingingTest() {
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            draws.push_back(static_cast<std::int32_t>(c->r[4]));
            c->r[2] =
                static_cast<std::uint64_t>(static_cast<std::int64_t>(answers[(draws.size() - 1) % answers.size()]));
        });
        mem.set_f64(kPieceUnit, 0.25);
        mem.set_f64(kPieceSwayFactor, 0.5);
        mem.set_f64(kSwingAmplitudeFactor, 0.5);
        mem.set_f64(kSwingFactor, 0.125);
    }

    std::vector<std::int32_t> draws;
    std::vector<std::int32_t> answers{7, 3, 1, 22};
};

// The creation entry makes list 0x8023E850 at its point, turned 0, with the scale given, after the
// spawn context's reset; a piece that starts inside collision is removed at once.
TEST_F(FallingAndSwingingTest, TheCreationEntryMakesScaledPiecesAndRemovesThoseInCollision) {
    created = made.address();
    for (const std::uint32_t touching : {0u, 1u}) {
        SCOPED_TRACE(touching);
        blocked = touching;
        forget_calls();
        call().f12(12.5f).f14(-30.0f).arg_float_bits(440.25f).arg_float_bits(1.75f).call_at(fn::velm_s46_8023E208);
        EXPECT_EQ(recent(fn3::velm_spawn_context_reset).size(), 1u);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args, (std::array<std::uint32_t, 4>{0x8023E850, bits(12.5f), bits(-30.0f), bits(440.25f)}));
        EXPECT_EQ(group_headings.back(), bits(0.0f));
        EXPECT_EQ(bits(made.scale_x), bits(1.75f));
        EXPECT_EQ(bits(made.scale_y), bits(1.75f));
        EXPECT_EQ(bits(made.scale_z), bits(1.75f));
        const auto tests = recent(fn3::velm_s3_demo_801E7B78);
        ASSERT_EQ(tests.size(), 1u);
        EXPECT_EQ(tests[0].args[0], made.address());
        EXPECT_EQ(tests[0].args[1], 3u);
        const auto destroyed = recent(fn3::velm_object_destroy_with_drop);
        EXPECT_EQ(destroyed.size(), touching);
    }
}

// A piece's first tick draws its speed (50), its fall (10), its side (2) and its sway (40) in this
// order: speed 7 x 0.25, fall 3 + 15, heading 90 for a nonzero side, sway (22 + 10) x 0.25, pitch
// 90 and scale 0.5.
TEST_F(FallingAndSwingingTest, APiecesFirstTickDrawsItsMotionInOrder) {
    for (const std::int32_t side : {1, 0}) {
        SCOPED_TRACE(side);
        answers = {7, 3, side, 22};
        draws.clear();
        work.first_call = 0;
        sine = 0.0f;
        call().call_at(fn::velm_s46_8023DFF4);
        EXPECT_EQ(draws, (std::vector<std::int32_t>{50, 10, 2, 40}));
        EXPECT_EQ(bits(work.speed), bits(1.75f));
        EXPECT_EQ(bits(work.vertical_speed), bits(18.0f));
        EXPECT_EQ(bits(work.heading), bits(side != 0 ? 90.0f : 270.0f));
        EXPECT_EQ(bits(work.pitch), bits(90.0f));
        EXPECT_EQ(bits(work.target_scale), bits(8.0f));
        EXPECT_EQ(bits(object.scale_y), bits(0.5f));
    }
}

// Each tick its phase steps 10 whole degrees and wraps at 360 (a period of 36 ticks), and x moves by
// the sine of phase x 0.5 times the sway, handed to the native layer first; it is removed at its
// first touch of collision or of the floor probe.
TEST_F(FallingAndSwingingTest, APieceSwaysEveryThirtySixTicksAndGoesAtItsFirstTouch) {
    work.first_call = 0;
    sine = 0.25f;
    object.x = 100.0f;
    for (int t = 1; t <= 37; ++t) {
        SCOPED_TRACE(t);
        sine_arguments.clear();
        stage_overlay_test::g_world_equation_sites.clear();
        const float before = object.x;
        call().call_at(fn::velm_s46_8023DFF4);
        EXPECT_EQ(work.counter[0], (10 * t) % 360);
        ASSERT_EQ(sine_arguments.size(), 1u);
        EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>((10 * t) % 360) * 0.5f));
        EXPECT_EQ(bits(object.x), bits(before + 2.0f)) << "0.25 of a sway of 8";
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{site::kPieceSwaySite});
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    stand_in_floor_probe();
    second_applies = 1;
    call().call_at(fn::velm_s46_8023DFF4);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u) << "the floor probe";
    second_applies = 0;
    blocked = 1;
    call().call_at(fn::velm_s46_8023DFF4);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 2u) << "the collision test";
}

// The switch: made with its plate child, 20 units low when flag 110 is set already; pressed only by
// the player's body on itself (not its child) while the flag is clear: sound 224, sinking, flag set.
TEST_F(FallingAndSwingingTest, TheSwitchIsPressedOnceByThePlayersBody) {
    created = made.address();
    for (const bool set : {false, true}) {
        set_flags({});
        if (set) {
            set_flag(kSwitchFlag);
        }
        made.y = 60.0f;
        forget_calls();
        call().call_at(fn::velm_s46_8023E268);
        EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023E860u);
        ASSERT_EQ(recent(fn3::velm_object_create_child).size(), 1u);
        EXPECT_EQ(recent(fn3::velm_object_create_child)[0].args[2], game::section03::kPlateChildList);
        EXPECT_EQ(bits(made.y), bits(set ? 40.0f : 60.0f));
    }
    set_flags({});
    struct Touch {
        std::int32_t code;
        std::int32_t child;
        bool presses;
    };
    const Touch touches[] = {{3, 0, false}, {1, -1, false}, {4, -1, false}, {3, -1, true}, {3, -1, false}};
    for (const Touch& t : touches) {
        SCOPED_TRACE(testing::Message() << t.code << " " << t.child);
        object.state = 1;
        contact(t.code, t.child);
        forget_calls();
        call().call_at(fn::velm_s46_8023E350);
        EXPECT_EQ(object.state, t.presses ? 2 : 1);
        EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), t.presses ? 1u : 0u);
    }
    EXPECT_TRUE(flag(kSwitchFlag));
}

// Pressed, it sinks 10 a tick and rests 20 units below its creation height.
TEST_F(FallingAndSwingingTest, ThePressedSwitchSinksTwentyUnits) {
    object.state = 2;
    work.first_call = 0;
    work.home_y = 60;
    object.y = 60.0f;
    stand_in(fn3::velm_object_set_vertical_velocity_from_pitch,
             [this](std::uint8_t*, guest_context*) { object.y = object.y - work.vertical_speed; });
    int ticks = 0;
    while (object.state == 2 && ticks < 10) {
        call().call_at(fn::velm_s46_8023E4A0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(bits(object.y), bits(40.0f));
}

// A swinger is made swinging (state 2) only while flag 110 is set, its target x and z from spawn
// parameters 1 and 2.
TEST_F(FallingAndSwingingTest, ASwingerSwingsOnlyWhenMadeAfterTheSwitch) {
    created = made.address();
    for (const bool set : {false, true}) {
        set_flags({});
        if (set) {
            set_flag(kSwitchFlag);
        }
        made.state = 1;
        spawn_at(5, 6, 7, 45, 0);
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.parameter[1] = 300;
        spawn.parameter[2] = -120;
        call().call_at(fn::velm_s46_8023E500);
        EXPECT_EQ(made.state, set ? 2 : 1);
        EXPECT_EQ(bits(made_work.value_float[12]), bits(300.0f));
        EXPECT_EQ(bits(made_work.value_float[11]), bits(-120.0f));
    }
    object.state = 1;
    call().call_at(fn::velm_s46_8023E7A4);
    EXPECT_TRUE(sine_arguments.empty()) << "still in state 1";
}

// Swinging from (100, -40) toward (300, -120) with an amplitude factor of 0.5: the centre is
// (200, -80), the amplitudes (100, -40); each tick the phase steps 2 whole degrees (a period of 180
// ticks) and the object stands at the centre plus the sine times each amplitude, x and z each
// handed to the native layer first, at its own height.
TEST_F(FallingAndSwingingTest, ASwingerSwingsAlongItsLineEveryHundredAndEightyTicks) {
    object.state = 2;
    work.first_call = 0;
    work.home_x = 100;
    work.home_z = -40;
    work.value_float[12] = 300.0f;
    work.value_float[11] = -120.0f;
    object.y = 77.0f;
    sine = -0.5f;
    for (int t = 1; t <= 181; ++t) {
        SCOPED_TRACE(t);
        sine_arguments.clear();
        stage_overlay_test::g_world_equation_sites.clear();
        call().call_at(fn::velm_s46_8023E7A4);
        EXPECT_EQ(work.counter[0], (2 * t) % 360);
        ASSERT_FALSE(sine_arguments.empty());
        EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>((2 * t) % 360) * 0.125f));
        EXPECT_EQ(bits(object.x), bits(150.0f));
        EXPECT_EQ(bits(object.z), bits(-60.0f));
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
                  (std::vector<std::uint32_t>{site::kSwingXSite, site::kSwingZSite}));
    }
    EXPECT_EQ(bits(work.value_float[6]), bits(200.0f));
    EXPECT_EQ(bits(work.value_float[7]), bits(-80.0f));
    EXPECT_EQ(bits(work.value_float[4]), bits(100.0f));
    EXPECT_EQ(bits(work.value_float[5]), bits(-40.0f));
    EXPECT_EQ(bits(object.y), bits(77.0f));
}

}  // namespace section46_falling_and_swinging_test
