// The straight shots, the fading shot and the hit effects on a projectile record: what ends them,
// what they leave behind, and how the native slices hold their once-per-tick steps back. Float
// results bit for bit against projectile_shots_steps.py.
#include "game/section03/projectile_straight_shots.h"
#include "projectile_shot_fixture.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"

#include "game/section03/effect_creators.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace projectile_straight_shots_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ProjectileShotTest;

bool g_in_slice = false;
bool g_tick_ends = true;
std::vector<std::uint32_t> g_sampled;

class StraightShotTest : public ProjectileShotTest {
protected:
    StraightShotTest() {
        g_in_slice = false;
        g_tick_ends = true;
        g_sampled.clear();
        velm_native_in_continuous_slice.install([] { return g_in_slice; });
        velm_native_slice_ends_source_tick.install([] { return g_tick_ends; });
        mem.set_f64(fading_shot_constants::kFadeStep, 0.15);
        mem.set_f64(fading_shot_constants::kGrowth, 0.45);
        velm_native_sample_model_animation.install(
            [](std::uint8_t*, guest_context* c) { g_sampled.push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
    }

    // A shot of `kind` in the open with its probe size and charged flag.
    void make_shot(std::int16_t kind, std::int16_t size = 20, std::int16_t charged = 1) {
        clear_projectiles();
        make_projectile(kind);
        place_in_the_open(-500.0f, 100.0f, 0.0f);
        work(kSlot).speed = 24.0f;
        work(kSlot).counter[0] = size;
        work(kSlot).counter[1] = charged;
    }
};

TEST_F(StraightShotTest, EachStraightShotLeavesItsOwnHitEffectWhereItStruck) {
    struct Case {
        std::int16_t kind;
        std::uint32_t routine;
        std::int16_t effect;
        bool fixed_probe;  // 15 whatever the shot's own size
    };
    const Case cases[] = {
        {91, fn::velm_projectile_update_91, 92, true},   {93, fn::velm_projectile_update_93, 94, false},
        {95, fn::velm_projectile_update_95, 96, false},  {97, fn::velm_projectile_update_97, 98, true},
        {99, fn::velm_projectile_update_99, 100, false}, {107, fn::velm_projectile_update_107, 108, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        make_shot(c.kind);
        // The charged shots' own size reaches a wall 17.5 ahead; the fixed 15 one 12.5 ahead.
        aim_at_block(24.0f, c.fixed_probe ? 12.5f : 17.5f);
        record(kSlot).rotation_y = 212.5f;
        run(c.routine);
        EXPECT_TRUE(released());
        const std::int32_t effect = created_slot(c.effect);
        ASSERT_NE(effect, -1);
        // Straight along +z without gravity: x and y as launched.
        EXPECT_EQ(bits(record(effect).x), bits(kBlockX));
        EXPECT_EQ(bits(record(effect).y), bits(100.0f));
        if (c.kind == 107) {
            EXPECT_EQ(bits(record(effect).rotation_y), bits(212.5f)) << "turned to the shot's heading";
        }
        record(effect).state = 0;
    }
}

TEST_F(StraightShotTest, AStraightShotEndsByWallRangeOrContactOnlyAsTheTickRuleAllows) {
    struct Case {
        const char* what;
        float gap;
        bool beyond, contact, tick_ends, ends;
    };
    const Case cases[] = {
        {"a wall within 15", 12.5f, false, false, true, true},
        {"beyond the range", 500.0f, true, false, true, true},
        {"contact inside a slice", 500.0f, false, true, false, true},
        {"a wall inside a slice", 12.5f, false, false, false, false},
        {"nothing", 500.0f, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_shot(93, 15, 0);
        aim_at_block(24.0f, c.gap);
        if (c.beyond) {
            launch_far_behind();
        }
        work(kSlot).contact_slot = static_cast<std::int16_t>(c.contact ? 77 : -1);
        g_tick_ends = c.tick_ends;
        run(fn::velm_projectile_update_93);
        EXPECT_EQ(released(), c.ends);
        const std::int32_t effect = created_slot(94);
        EXPECT_EQ(effect != -1, c.ends);
        if (effect != -1) {
            record(effect).state = 0;
        }
    }
}

TEST_F(StraightShotTest, AnUnharmedObjectGetsTheWorldsSparkInsteadOfTheHitEffect) {
    const std::vector<std::uint16_t> spark = objects({object(401)});
    for (std::size_t i = 0; i < spark.size(); ++i) {
        mem.set_u16(effect_template::kListC + 2 * static_cast<std::uint32_t>(i), spark[i]);
    }
    make_shot(95);
    place_in_the_open(-61.5f, 14.25f, 881.75f);
    work(kSlot).contact_slot = 40;
    work(kSlot).contact_flag = 1;
    run(fn::velm_projectile_update_95);
    EXPECT_TRUE(released());
    EXPECT_EQ(created_slot(96), -1) << "no hit effect";
    const velm_object_record effect = record(kFirstWorldObjectSlot);
    ASSERT_NE(effect.state, 0);
    EXPECT_EQ(work(kFirstWorldObjectSlot).kind, 401);
    // The spark stands at the whole units of the shot's place.
    EXPECT_EQ(bits(effect.x), bits(-61.0f));
    EXPECT_EQ(bits(effect.y), bits(14.0f));
    EXPECT_EQ(bits(effect.z), bits(905.0f));
}

TEST_F(StraightShotTest, TheLastShotSpeedsUpOnceWhenItsOpeningAnimationHasEnded) {
    struct Case {
        const char* what;
        float speed;
        bool ended;
        float speed_after;
    };
    const Case cases[] = {
        {"opening, still playing", 25.0f, false, 25.0f},
        {"opening ended", 25.0f, true, 30.0f},
        {"already cruising", 30.0f, true, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_shot(107);
        work(kSlot).speed = c.speed;
        end_animation(c.ended);
        g_sampled.clear();
        run(fn::velm_projectile_update_107);
        EXPECT_EQ(bits(work(kSlot).speed), bits(c.speed_after));
        EXPECT_EQ(g_sampled.size(), c.speed == 25.0f ? 1u : 0u) << "the animation is read only while opening";
    }
}

TEST_F(StraightShotTest, TheFadingShotGrowsSpinsThenFadesAndEndsWithTheLockFreed) {
    struct Fading {
        std::uint32_t scale, model_scale;
    };
    // projectile_shots_steps.py, kind 90 from scale 0.2 and model scale 1.0: ticks 21 to 27.
    const Fading fading[] = {{0x3F7FFFD1, 0x3F59999A}, {0x3F7FFFE6, 0x3F333334}, {0x3F7FFFF2, 0x3F0CCCCE},
                             {0x3F7FFFF8, 0x3ECCCCCF}, {0x3F7FFFFC, 0x3E800002}, {0x3F7FFFFE, 0x3DCCCCD5},
                             {0x3F7FFFFF, 0xBD4CCCBC}};
    make_shot(90, 0, 0);
    const velm_object_record r = record(kSlot);
    const velm_object_work w = work(kSlot);
    set_scale(0.2f);
    r.rotation_z = 340.0f;
    w.value_float[4] = 1.0f;
    w.hit_flash = 1;
    mem.set_u32(kLockWord, 1);
    run(fn::velm_projectile_update_90);
    EXPECT_EQ(bits(r.scale_x), 0x3F0F5C29u);
    EXPECT_EQ(bits(r.scale_y), 0x3F0F5C29u);
    EXPECT_EQ(bits(r.scale_z), 0x3F0F5C29u);
    EXPECT_EQ(bits(r.rotation_z), bits(5.0f)) << "25 degrees a tick about z, wrapped";
    for (int tick = 2; tick <= 20; ++tick) {
        run(fn::velm_projectile_update_90);
    }
    EXPECT_EQ(w.counter[1], 20);
    EXPECT_EQ(bits(r.scale_x), 0x3F7FFFAAu);
    EXPECT_EQ(w.hit_flash, 1) << "twenty ticks of flight";
    EXPECT_EQ(bits(w.value_float[4]), bits(1.0f));
    for (const Fading& f : fading) {
        run(fn::velm_projectile_update_90);
        ASSERT_FALSE(released());
        EXPECT_EQ(w.hit_flash, 0);
        EXPECT_EQ(bits(r.scale_x), f.scale);
        EXPECT_EQ(bits(w.value_float[4]), f.model_scale);
        EXPECT_EQ(bits(model().opacity), f.model_scale);
    }
    EXPECT_EQ(mem.u32(kLockWord), 1u);
    run(fn::velm_projectile_update_90);
    EXPECT_TRUE(released()) << "the model scale has gone below 0";
    EXPECT_EQ(mem.u32(kLockWord), 0u);
}

std::vector<std::array<std::uint32_t, 3>> g_scalar_asks;  // model, owner, value bits

TEST_F(StraightShotTest, InsideASliceTheFadingShotCountsOnTheTicksEndAndFadesByTheModelsScalar) {
    struct Case {
        const char* what;
        bool tick_ends, positive;
        std::int16_t ticks_after;
        bool released;
    };
    const Case cases[] = {
        {"a slice inside the tick", false, true, 25, false},
        {"the slice that ends the tick", true, true, 26, false},
        {"faded out, inside the tick", false, false, 25, false},
        {"faded out, at the tick's end", true, false, 26, true},
    };
    static bool positive = true;
    velm_native_model_scalar_positive.install([](std::uint8_t*, std::uint32_t model, std::uint32_t owner, float value) {
        g_scalar_asks.push_back({model, owner, bits(value)});
        return positive;
    });
    velm_native_model_scalar_update.install(
        [](std::uint8_t*, std::uint32_t, std::uint32_t, float value, double increment) {
            return value == 0.5f && increment == -0.15 ? 0.125f : -9.0f;
        });
    velm_native_approach_coefficient.install([](double c) { return c == 0.45 ? 0.5 : 0.0; });
    velm_native_slice_scale_float.install([](float amount) { return amount == 25.0f ? 10.0f : 0.0f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_shot(90, 0, 25);
        const velm_object_record r = record(kSlot);
        const velm_object_work w = work(kSlot);
        set_scale(0.5f);
        r.rotation_z = 100.0f;
        w.value_float[4] = 0.5f;
        g_in_slice = true;
        g_tick_ends = c.tick_ends;
        positive = c.positive;
        g_scalar_asks.clear();
        const std::uint32_t model_address = model().address();
        run(fn::velm_projectile_update_90);
        EXPECT_EQ(g_scalar_asks,
                  (std::vector<std::array<std::uint32_t, 3>>{{model_address, w.value_float[4].address(), bits(0.5f)}}));
        EXPECT_EQ(released(), c.released);
        if (!c.released) {
            EXPECT_EQ(w.counter[1], c.ticks_after);
            EXPECT_EQ(bits(w.value_float[4]), bits(c.positive ? 0.125f : 0.5f));
            EXPECT_EQ(bits(r.scale_x), bits(0.75f)) << "0.5 halfway to 1 by the slice's coefficient";
            EXPECT_EQ(bits(r.rotation_z), bits(110.0f));
        }
    }
}

TEST_F(StraightShotTest, AHitEffectEndsWithItsAnimationAtEachOfItsAddresses) {
    const std::uint32_t addresses[] = {0x801CDAE4, 0x801CE074, 0x801CE620, 0x801CEBA8, 0x801CF1F0,
                                       0x801CF7AC, 0x801CFDB4, 0x801D0398, 0x801D0BC0};
    for (const std::uint32_t address : addresses) {
        SCOPED_TRACE(address);
        make_projectile(94);
        end_animation(false);
        run(address);
        EXPECT_FALSE(released()) << "still playing";
        end_animation(true);
        run(address);
        EXPECT_TRUE(released());
    }
}

TEST_F(StraightShotTest, AHitEffectIsReleasedOnlyByThePerTickCall) {
    make_projectile(100);
    const std::uint32_t model_address = model().address();
    end_animation(true);
    g_in_slice = true;
    run(fn::velm_projectile_update_effect);
    EXPECT_FALSE(released());
    EXPECT_TRUE(g_sampled.empty()) << "inside a slice the animation is not even read";
    g_in_slice = false;
    run(fn::velm_projectile_update_effect);
    EXPECT_TRUE(released());
    EXPECT_EQ(g_sampled, std::vector<std::uint32_t>{model_address});
}

}  // namespace projectile_straight_shots_test
