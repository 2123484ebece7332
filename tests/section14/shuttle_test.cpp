// Section 14's shuttle, kind 520: its spawn, its legs between its two points, its pulse in state 1
// and its growth in state 100.
#include "game/section14/shuttle.h"
#include "game/section00/random_angles.h"
#include "game/section14/hook_sites.h"
#include "section14_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section14_shuttle_test {

using namespace game::section14;
using namespace section14_world;

class ShuttleTest : public Section14Test {
protected:
    ShuttleTest() {
        // The game's divisor of its radians-to-degrees step (section 0's data).
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        // Its motion as the object pass would make it: 10 units a frame along x, to heading 90 or
        // back to heading 270, with the pitch flat.
        stand_in(fn3::velm_object_set_velocity_from_heading_pitch, [this](std::uint8_t*, guest_context*) {
            legs.push_back({bits(work.heading), bits(work.pitch)});
        });
    }

    // Placed on its creation point (20, 30) with the far point (far_x, 30), as its spawn leaves it.
    void place(float far_x) const {
        object.x = 20.0f;
        object.y = 30.0f;
        work.home_x = 20;
        work.home_y = 30;
        work.counter[7] = 1;
        work.counter[8] = 4;
        work.speed = 10.0f;
        work.value_float[11] = far_x;
        work.value_float[12] = 30.0f;
    }
    void step() {
        call().call_at(fn::velm_s14_8023DEA4);
        object.x = object.x + (legs.back()[0] == bits(90.0f) ? 10.0f : -10.0f);
    }

    std::vector<std::array<std::uint32_t, 2>> legs;
};

// The spawn: a nonzero parameter makes a shuttle bound first for its creation point, at speed 10,
// with the far point of the next two parameters; 0 makes one that stays. Both start animation 0.
TEST_F(ShuttleTest, ItsSpawnSetsUpTheShuttleOnlyForANonzeroParameter) {
    created = made.address();
    for (const std::int16_t shuttling : {std::int16_t{3}, std::int16_t{-1}, std::int16_t{0}}) {
        SCOPED_TRACE(shuttling);
        made_work.counter[8] = 77;
        made_work.counter[7] = 9;
        made_work.speed = 2.5f;
        forget_calls();
        spawn_at(5, 6, 7, 45, 0);
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.parameter[1] = shuttling;
        spawn.parameter[2] = -412;
        spawn.parameter[3] = 655;
        call().call_at(fn::velm_s14_8023DBAC);
        ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
        EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023E538u);
        EXPECT_EQ(made_work.counter[8], shuttling);
        EXPECT_EQ(made_work.counter[7], shuttling != 0 ? 1 : 9);
        EXPECT_EQ(bits(made_work.speed), bits(shuttling != 0 ? 10.0f : 2.5f));
        if (shuttling != 0) {
            EXPECT_EQ(bits(made_work.value_float[11]), bits(-412.0f));
            EXPECT_EQ(bits(made_work.value_float[12]), bits(655.0f));
        }
        const auto animations = recent(fn0::velm_object_part_set_animation);
        ASSERT_EQ(animations.size(), 1u);
        EXPECT_EQ(animations[0].args, (std::array<std::uint32_t, 4>{made.address(), 0, 0, animations[0].args[3]}));
    }
    created = 0;
    forget_calls();
    call().call_at(fn::velm_s14_8023DBAC);
    EXPECT_TRUE(recent(fn0::velm_object_part_set_animation).empty()) << "nothing made, nothing set up";
}

// It turns its leg once closer than one step (10 units) to its end, never exactly at 10: with the
// far point at 110, 115.5 or 119.75 it turns at 110, at 120 only on it. It turns at its creation
// point on its first frame. The heading is 90 toward larger x, 270 back; the pitch stays 0.
TEST_F(ShuttleTest, ItTurnsItsLegWithinTenUnitsOfItsTarget) {
    struct Case {
        float far_x;
        float turns_at;
    };
    const Case cases[] = {{110.0f, 110.0f}, {115.5f, 110.0f}, {119.75f, 110.0f}, {120.0f, 120.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.far_x);
        legs.clear();
        place(c.far_x);
        step();
        EXPECT_EQ(work.counter[7], 0) << "bound for the far point";
        EXPECT_EQ(legs[0], (std::array<std::uint32_t, 2>{bits(90.0f), bits(0.0f)}));
        float turned_at = 0.0f;
        for (int n = 0; n < 40 && work.counter[7] == 0; ++n) {
            turned_at = object.x;
            step();
        }
        EXPECT_EQ(bits(turned_at), bits(c.turns_at));
        EXPECT_EQ(work.counter[7], 1) << "bound for its creation point";
        EXPECT_EQ(legs.back(), (std::array<std::uint32_t, 2>{bits(270.0f), bits(0.0f)}));
        for (int n = 0; n < 40 && work.counter[7] == 1; ++n) {
            turned_at = object.x;
            step();
        }
        EXPECT_EQ(bits(turned_at), bits(20.0f)) << "back on its creation point";
        EXPECT_EQ(legs.back()[0], bits(90.0f));
    }
}

// A shuttle whose parameter was 0 never moves; the shuttle step runs in every state.
TEST_F(ShuttleTest, TheShuttleStepRunsInEveryStateOnlyWhenSwitchedOn) {
    stand_in(fn0::velm_sinf, {});
    for (const std::int32_t state : {1, 100, 5}) {
        for (const std::int16_t shuttling : {std::int16_t{0}, std::int16_t{2}}) {
            SCOPED_TRACE(testing::Message() << state << " " << shuttling);
            legs.clear();
            place(300.0f);
            work.counter[8] = shuttling;
            object.state = state;
            call().call_at(fn::velm_s14_8023DEA4);
            EXPECT_EQ(legs.size(), shuttling != 0 ? 1u : 0u);
        }
    }
}

class PulseTest : public Section14Test {
protected:
    static constexpr double kPulseFactor = 0.0174532925;

    PulseTest() {
        mem.set_f64(0x8023E5E0, kPulseFactor);
        mem.set_f64(0x8023E5E8, 0.5);
        mem.set_f64(0x8023E5F0, 0.25);
        mem.set_f64(0x8023E5F8, 0.9);
        mem.set_f64(0x8023E600, 0.3);
        object.state = 1;
        work.first_call = 0;
        work.counter[8] = 0;
    }
};

// The pulse: the angle runs 5, 10, ..., 355, 0 and repeats every 72 frames; a negative sine is
// taken again and negated, so the scale is |sin| 0.5 + 0.25, handed to the native layer and to part
// 0's scale.
TEST_F(PulseTest, ThePulseScalesPartZeroByTheMagnitudeOfTheSineOfItsAngle) {
    struct Case {
        float sine;
        float scale;
        std::size_t sine_calls;
    };
    const Case cases[] = {{0.5f, 0.5f, 1}, {-0.75f, 0.625f, 2}, {0.0f, 0.25f, 1}, {-1.0f, 0.75f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sine);
        sine = c.sine;
        work.first_call = 0;
        work.target_scale = 9.0f;
        for (int n = 1; n <= 73; ++n) {
            forget_calls();
            sine_arguments.clear();
            stage_overlay_test::g_world_equation_sites.clear();
            call().call_at(fn::velm_s14_8023DEA4);
            const std::int16_t angle = static_cast<std::int16_t>((5 * n) % 360);
            ASSERT_EQ(work.counter[0], angle) << n;
            ASSERT_EQ(sine_arguments.size(), c.sine_calls);
            EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>(angle * kPulseFactor)));
            EXPECT_EQ(bits(work.target_scale), bits(c.scale));
            EXPECT_EQ(scales_set(), std::vector<std::uint32_t>{bits(c.scale)});
            EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{site::kPulseScaleSite});
        }
    }
}

// The growth of state 100 starts from the pulse's last scale, 0.5: 0.8, then 1.1 (0.8 was still
// below 0.9), then 1.0 for good (float_expectations.py); work byte +0xDD is cleared on its first
// frame.
TEST_F(PulseTest, StateOneHundredGrowsFromThePulsesLastScaleToFullSize) {
    object.state = 100;
    work.target_scale = 0.5f;
    work.not_solid_for_player = 1;
    const std::uint32_t expected[] = {0x3F4CCCCD, 0x3F8CCCCD, 0x3F800000, 0x3F800000};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        SCOPED_TRACE(n);
        forget_calls();
        stage_overlay_test::g_world_equation_sites.clear();
        call().call_at(fn::velm_s14_8023DEA4);
        EXPECT_EQ(work.not_solid_for_player, n == 0 ? 0 : 1) << "cleared on the first frame only";
        EXPECT_EQ(bits(work.target_scale), expected[n]);
        EXPECT_EQ(scales_set(), std::vector<std::uint32_t>{expected[n]});
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{site::kGrowthScaleSite});
        work.not_solid_for_player = 1;
    }
}

}  // namespace section14_shuttle_test
