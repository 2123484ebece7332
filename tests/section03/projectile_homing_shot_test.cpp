// The homing shot and its puff: the order of a tick's steps, the weave kept in whole degrees, the
// turn a step a tick toward the target while the counter is in range, the ways a shot ends, and the
// native hooks taking each step over inside a slice. Float results bit for bit against
// projectile_hand_and_homing_steps.py.
#include "game/section03/projectile_homing_shot.h"
#include "game/section01/game_state.h"
#include "game/section03/effect_creators.h"
#include "projectile_routine_fixture.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace projectile_homing_shot_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::FloatCall;
using section03_test::ProjectileRoutineTest;

constexpr double kWeaveFactor = std::numbers::pi / 175;
constexpr std::uint16_t kSparkKind = 401;

bool g_in_slice = false;
bool g_tick_ends = true;
std::vector<std::string> g_events;

class HomingShotTest : public ProjectileRoutineTest {
protected:
    HomingShotTest() {
        g_in_slice = false;
        g_tick_ends = true;
        g_events.clear();
        mem.set_f64(kHomingWeaveRadians, kWeaveFactor);
        mem.set_f64(kPuffGrowth, 0.3);
        mem.set_f64(kPuffFadeThreshold, 4.5);
        mem.set_f64(kPuffShrink, 0.2);
        velm_native_in_continuous_slice.install([] { return g_in_slice; });
        velm_native_slice_ends_source_tick.install([] { return g_tick_ends; });
        const std::vector<std::uint16_t> spark = objects({object(kSparkKind)});
        for (std::size_t i = 0; i < spark.size(); ++i) {
            mem.set_u16(effect_template::kListC + 2 * static_cast<std::uint32_t>(i), spark[i]);
        }
    }

    GuestField<std::uint16_t> target_ticks() const { return GuestField<std::uint16_t>{{mem, w().address() + 0x34}}; }
    GuestField<std::int16_t> weave_phase() const { return GuestField<std::int16_t>{{mem, w().address() + 0x36}}; }
    GuestField<float> base_pitch() const { return GuestField<float>{{mem, w().address() + 0x58}}; }
    // The world's spark, made since the last look: it is released again.
    bool spark_made() const {
        bool made = false;
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
            if (record(slot).state != 0 && work(slot).kind == static_cast<std::int16_t>(kSparkKind)) {
                record(slot).state = 0;
                made = true;
            }
        }
        return made;
    }
};

TEST_F(HomingShotTest, TheShotMovesBeforeItProbesAhead) {
    // 10 units ahead of x 80 is short of the block; after this tick's move it is inside.
    place(shot, 80.0f, 60.0f, 0.0f);
    w().speed = 25.0f;
    w().heading = 90.0f;
    w().vertical_speed = 7.0f;
    const velm_object_work block{mem, w().address()};
    run(velm_projectile_update_86);
    ASSERT_EQ(created().size(), 1u);
    EXPECT_EQ(bits(created()[0].x), bits(80.0f + block.velocity_x)) << "moved, then hit";
    EXPECT_EQ(bits(created()[0].y), bits(60.0f)) << "level: the pitch of 0 gives no vertical speed";
    EXPECT_TRUE(released());
}

TEST_F(HomingShotTest, TheWeavePhaseIsKeptInWholeDegreesAndSwingsThePitchAboutItsBase) {
    struct Case {
        std::int16_t phase_before;
        float base;
        std::int16_t phase_after;
        std::uint32_t pitch;
    };
    const Case cases[] = {
        {0, 10.5f, 40, 0x41F1E7C1},
        {280, 350.25f, 320, 0x43A76E77},
        {320, 5.75f, 0, 0x40B80000},
        {100, 0.0f, 140, 0x418D1186},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase_before);
        weave_phase() = c.phase_before;
        base_pitch() = c.base;
        run(velm_projectile_update_86);
        EXPECT_EQ(weave_phase(), c.phase_after);
        EXPECT_EQ(bits(w().pitch), c.pitch);
        EXPECT_EQ(bits(base_pitch()), bits(c.base)) << "no target: the base pitch stays";
    }
}

TEST_F(HomingShotTest, WithATargetTheShotTurnsOneStepWhileItsCounterIsInRange) {
    struct Case {
        const char* what;
        float shot[3], target[3];
        float heading, base;
        std::uint8_t character;
        std::uint16_t ticks;
        std::uint32_t heading_after, base_after;
    };
    const Case cases[] = {
        {"right and above, first homing tick",
         {10.5f, 20.25f, -30.75f},
         {110.5f, 80.25f, 69.25f},
         10.25f,
         3.5f,
         0,
         4,
         0x41340000,
         0x3FC00000},
        {"left and below, character 1 turns 1.5",
         {10.5f, 20.25f, -30.75f},
         {-89.5f, -40.25f, 69.25f},
         10.25f,
         3.5f,
         1,
         50,
         0x410C0000,
         0x40B00000},
        {"last homing tick",
         {10.5f, 20.25f, -30.75f},
         {110.5f, 80.25f, 69.25f},
         10.25f,
         3.5f,
         0,
         94,
         0x41340000,
         0x3FC00000},
        {"level target, the base pitch wraps up",
         {0.0f, 60.0f, 0.0f},
         {300.0f, 60.0f, 400.0f},
         0.5f,
         359.0f,
         2,
         10,
         0x3FC00000,
         0x3F800000},
        {"counter 3: not yet",
         {10.5f, 20.25f, -30.75f},
         {110.5f, 80.25f, 69.25f},
         10.25f,
         3.5f,
         0,
         3,
         bits(10.25f),
         bits(3.5f)},
        {"counter 95: no longer",
         {10.5f, 20.25f, -30.75f},
         {110.5f, 80.25f, 69.25f},
         10.25f,
         3.5f,
         0,
         95,
         bits(10.25f),
         bits(3.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(shot, c.shot[0], c.shot[1], c.shot[2]);
        place(other, c.target[0], c.target[1], c.target[2]);
        w().heading = c.heading;
        base_pitch() = c.base;
        game::section00::velm_game_state{mem}.current_character = c.character;
        target_ticks() = c.ticks;
        run(velm_projectile_update_86);
        ASSERT_FALSE(released()) << "in the open, in range";
        EXPECT_EQ(bits(w().heading), c.heading_after);
        EXPECT_EQ(bits(base_pitch()), c.base_after);
        EXPECT_EQ(target_ticks(), c.ticks + 1) << "a tick with a target counts";
    }
}

TEST_F(HomingShotTest, WithoutATargetNothingTurnsAndTheCounterWaits) {
    w().heading = 33.5f;
    base_pitch() = 12.25f;
    target_ticks() = 50;
    run(velm_projectile_update_86);
    EXPECT_EQ(bits(w().heading), bits(33.5f));
    EXPECT_EQ(bits(base_pitch()), bits(12.25f));
    EXPECT_EQ(target_ticks(), 50);
}

TEST_F(HomingShotTest, AWallAContactOrTheRangeEndsTheShotInAPuffOrASpark) {
    struct Case {
        const char* what;
        float x;
        std::int16_t launch_x;
        bool contact, unharmed, in_slice, tick_ends;
        bool puff, spark;
    };
    // Heading 90: the probe 10 ahead of x 95 is inside the block; 1,600 from the launch point is
    // beyond the range.
    const Case cases[] = {
        {"nothing", -500.0f, -500, false, false, false, true, false, false},
        {"a wall", 95.0f, 95, false, false, false, true, true, false},
        {"out of range", -600.0f, 1000, false, false, false, true, true, false},
        {"a contact", -500.0f, -500, true, false, false, true, true, false},
        {"an unharmed contact", -500.0f, -500, true, true, false, true, false, true},
        {"a wall inside a slice waits for the tick's end", 95.0f, 95, false, false, true, false, false, false},
        {"a wall at the slice that ends the tick", 95.0f, 95, false, false, true, true, true, false},
        {"a contact inside a slice does not wait", -500.0f, -500, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shot = make_shot(86);
        forget_created();
        place(shot, c.x, 60.0f, 0.0f);
        w().heading = 90.0f;
        w().home_x = c.launch_x;
        w().home_y = 60;
        w().contact_slot = static_cast<std::int16_t>(c.contact ? other : -1);
        w().contact_flag = c.unharmed ? 1 : 0;
        g_in_slice = c.in_slice;
        g_tick_ends = c.tick_ends;
        run(velm_projectile_update_86);
        ASSERT_EQ(created().size(), c.puff ? 1u : 0u);
        if (c.puff) {
            EXPECT_EQ((std::array{bits(created()[0].x), bits(created()[0].y), bits(created()[0].z)}),
                      (std::array{bits(c.x), bits(60.0f), bits(0.0f)}));
        }
        EXPECT_EQ(spark_made(), c.spark);
        EXPECT_EQ(released(), c.puff || c.spark);
    }
}

struct LatchedCall {
    std::uint32_t model, owner, angle, increment;
    bool operator==(const LatchedCall&) const = default;
};
std::vector<LatchedCall> g_latched;
std::vector<std::array<std::uint32_t, 3>> g_phases;
std::vector<std::uint32_t> g_sample_records;
std::uint32_t g_target = 0;
std::map<std::int32_t, float> g_sample;

TEST_F(HomingShotTest, InsideASliceTheNativeHooksMoveTurnAndAimTheShot) {
    g_in_slice = true;
    g_tick_ends = false;
    g_latched.clear();
    g_phases.clear();
    g_sample_records.clear();
    g_target = record(other).address();
    g_sample = {{0, 10.5f}, {1, 20.25f}, {2, -30.75f}, {3, 10.25f}, {4, 3.5f}, {5, 7.25f}};
    velm_native_homing_motion.install([](std::uint8_t*, guest_context* c) {
        g_events.push_back("motion " + std::to_string(static_cast<std::uint32_t>(c->r[reg::a0])) + " " +
                           std::to_string(static_cast<std::uint32_t>(c->r[reg::a1])));
    });
    velm_native_advance_short_angle.install(
        [](std::uint8_t*, std::uint32_t model, std::uint32_t owner, float increment) {
            g_phases.push_back({model, owner, bits(increment)});
            return 123.5f;
        });
    velm_native_homing_sample_field.install([](std::uint8_t*, guest_context* c, std::int32_t field) {
        g_sample_records.push_back(static_cast<std::uint32_t>(c->r[reg::a0]));
        return g_sample.at(field);
    });
    velm_native_homing_target.install([](std::uint8_t*, guest_context* c) {
        g_events.push_back("target " + std::to_string(static_cast<std::uint32_t>(c->r[reg::a0])));
        return g_target;
    });
    velm_native_latched_angle.install(
        [](std::uint8_t*, std::uint32_t model, std::uint32_t owner, float angle, float increment) {
            g_latched.push_back({model, owner, bits(angle), bits(increment)});
            return 100.0f + increment;
        });
    velm_native_homing_publish.install(
        [](std::uint8_t*, std::uint32_t record) { g_events.push_back("publish " + std::to_string(record)); });

    // The record's own place and angles differ from the sample's, so that reading them shows.
    place(shot, -500.0f, 60.0f, 0.0f);
    place(other, 110.5f, 80.25f, 69.25f);
    w().heading = 50.0f;
    base_pitch() = 200.0f;
    weave_phase() = 77;
    target_ticks() = 4;
    run(velm_projectile_update_86);

    const std::uint32_t rec = r().address();
    const std::uint32_t blk = w().address();
    const std::uint32_t model = r().part_handle(0);
    EXPECT_EQ(bits(r().x), bits(-500.0f)) << "the native motion moved it";
    EXPECT_EQ(g_events, (std::vector<std::string>{"motion " + std::to_string(rec) + " " + std::to_string(blk),
                                                  "target " + std::to_string(rec), "publish " + std::to_string(rec)}));
    EXPECT_EQ(g_phases, (std::vector<std::array<std::uint32_t, 3>>{{model, blk + 0x36, bits(40.0f)}}));
    EXPECT_EQ(weave_phase(), 77) << "the phase is the native one's inside a slice";
    EXPECT_EQ(bits(w().pitch), 0x41F999BAu) << "the native phase about the sample's interpolated base";
    EXPECT_EQ(g_sample_records, std::vector<std::uint32_t>(6, rec));
    EXPECT_EQ(g_latched, (std::vector<LatchedCall>{{model, blk + 0x04, bits(50.0f), bits(1.0f)},
                                                   {model, blk + 0x58, bits(200.0f), bits(-2.0f)}}))
        << "the steps toward the target as the sample sees it";
    EXPECT_EQ(bits(w().heading), bits(101.0f));
    EXPECT_EQ(bits(base_pitch()), bits(98.0f));
    EXPECT_EQ(target_ticks(), 4) << "the counter advances on the slice that ends the tick";
    g_tick_ends = true;
    run(velm_projectile_update_86);
    EXPECT_EQ(target_ticks(), 5);

    // A target exactly behind the sample: 180 off the heading turns by -turn.
    g_latched.clear();
    g_sample = {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}, {4, 0.0f}, {5, 0.0f}};
    place(other, 0.0f, 0.0f, -500.0f);
    w().heading = 50.0f;
    base_pitch() = 200.0f;
    run(velm_projectile_update_86);
    ASSERT_EQ(g_latched.size(), 2u);
    EXPECT_EQ(g_latched[0].increment, bits(-1.0f));
    EXPECT_EQ(g_latched[1].increment, bits(2.0f)) << "level: 0 off the base pitch turns up by +2";
}

class PuffTest : public HomingShotTest {
protected:
    GuestField<float> model_scale() const { return GuestField<float>{{mem, w().address() + 0x58}}; }
    void set_scale(float s) const {
        r().scale_x = s;
        r().scale_y = s;
        r().scale_z = s;
    }
};

TEST_F(PuffTest, ThePuffGrowsAndSpinsThenItsModelShrinksAway) {
    struct Case {
        float scale, model, spin;
        std::uint32_t scale_after, spin_after;
        bool fades;
        std::uint32_t model_after;
        bool released;
    };
    const Case cases[] = {
        {0.1f, 1.0f, 350.0f, 0x3FC8F5C3, bits(15.0f), false, bits(1.0f), false},
        {4.25f, 0.9f, 10.0f, 0x408F3333, bits(35.0f), false, bits(0.9f), false},
        {4.75f, 0.25f, 20.0f, 0x409A6666, bits(45.0f), true, 0x3E4CCCCD, false},
        {4.75f, 0.24f, 20.0f, 0x409A6666, bits(45.0f), true, 0x3E449BA6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        shot = make_object(87);
        set_scale(c.scale);
        r().rotation_z = c.spin;
        model_scale() = c.model;
        model_of(shot).opacity = -1.0f;
        run(velm_projectile_update_87);
        if (c.released) {
            EXPECT_TRUE(released());
            continue;
        }
        EXPECT_FALSE(released());
        EXPECT_EQ((std::array{bits(r().scale_x), bits(r().scale_y), bits(r().scale_z)}),
                  (std::array{c.scale_after, c.scale_after, c.scale_after}));
        EXPECT_EQ(bits(r().rotation_z), c.spin_after);
        EXPECT_EQ(bits(model_scale()), c.model_after);
        EXPECT_EQ(bits(model_of(shot).opacity), c.fades ? c.model_after : bits(-1.0f)) << "part 0's scale";
    }
}

std::vector<std::uint64_t> g_coefficients;
std::vector<std::array<std::uint32_t, 2>> g_approaches;
double g_approach_coefficient = 0.0;

TEST_F(PuffTest, InsideASliceTheCoefficientsAndTheSpinAreTheSlicesAndTheReleaseWaitsForTheTicksEnd) {
    g_in_slice = true;
    g_tick_ends = false;
    g_coefficients.clear();
    g_approaches.clear();
    velm_native_approach_coefficient.install([](double x) {
        g_coefficients.push_back(std::bit_cast<std::uint64_t>(x));
        return x == 0.3 ? 0.125 : 0.0625;
    });
    velm_native_slice_scale_float.install([](float amount) { return amount / 5.0f; });
    velm_native_source_tick_approach.install([](float value, float target, double coefficient) {
        g_approaches.push_back({bits(value), bits(target)});
        g_approach_coefficient = coefficient;
        return 4.625f;
    });
    shot = make_object(87);
    set_scale(4.75f);
    r().rotation_z = 350.0f;
    model_scale() = 0.25f;
    run(velm_projectile_update_87);
    EXPECT_EQ(g_coefficients,
              (std::vector<std::uint64_t>{std::bit_cast<std::uint64_t>(0.3), std::bit_cast<std::uint64_t>(0.2)}));
    EXPECT_EQ(bits(r().scale_x), 0x40990000u);
    EXPECT_EQ(bits(r().rotation_z), bits(355.0f));
    EXPECT_EQ(g_approaches, (std::vector<std::array<std::uint32_t, 2>>{{0x40990000u, bits(5.0f)}}));
    EXPECT_EQ(g_approach_coefficient, 0.3) << "the per-tick coefficient";
    EXPECT_EQ(bits(model_scale()), 0x3E700000u);

    model_scale() = 0.2f;
    run(velm_projectile_update_87);
    EXPECT_FALSE(released()) << "below the threshold, but the tick goes on";
    g_tick_ends = true;
    model_scale() = 0.2f;
    run(velm_projectile_update_87);
    EXPECT_TRUE(released());
}

}  // namespace projectile_homing_shot_test
