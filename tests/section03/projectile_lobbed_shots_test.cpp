// The lobbed shots and their blasts on a projectile record: the bursts, the blasts' stages and
// scales, the chain of explosions, and how the native slices hold their once-per-tick steps back.
// Float results bit for bit against projectile_shots_steps.py.
#include "game/section03/projectile_lobbed_shots.h"
#include "projectile_fixture.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section03;
using section03_test::bits;
using section03_test::ProjectileTest;

bool g_in_slice = false;
bool g_tick_ends = true;

class LobbedShotTest : public ProjectileTest {
protected:
    LobbedShotTest() {
        g_in_slice = false;
        g_tick_ends = true;
        velm_native_in_continuous_slice.install([] { return g_in_slice; });
        velm_native_slice_ends_source_tick.install([] { return g_tick_ends; });
        namespace c = lobbed_shot_constants;
        mem.set_f64(c::kBlastShrink, 0.15);
        mem.set_f64(c::kBlastFlashOff, 0.3);
        mem.set_f64(c::kBurstGrowth, 0.35);
        mem.set_f64(c::kBurstFadeFrom, 0.9);
        mem.set_f64(c::kBurstShrink, 0.4);
        mem.set_f64(c::kBurstReleaseAt, 0.05);
    }

    void make_burst() {
        make_projectile(85);
        const velm_object_record r = record(kSlot);
        r.scale_x = 0.05f;
        r.scale_y = 0.05f;
        r.scale_z = 0.05f;
        work(kSlot).value_float(4) = 0.5f;
    }
};

TEST_F(LobbedShotTest, TheBurstGrowsThenFadesItsModelAndEndsWhenSmallEnough) {
    struct Tick {
        std::uint32_t scale, model_scale;
    };
    // projectile_shots_steps.py, kind 85 tick by tick; the model scale starts at 0.5.
    const Tick ticks[] = {
        {0x3EC3D70A, 0x3F000000}, {0x3F193F7D, 0x3F000000}, {0x3F3D3611, 0x3F000000},
        {0x3F549658, 0x3F000000}, {0x3F63C820, 0x3F000000}, {0x3F6DA87B, 0x3E99999A},
        {0x3F7413EA, 0x3E3851EC}, {0x3F784025, 0x3DDD2F1B}, {0x3F7AF67E, 0x3D84B5DD},
    };
    make_burst();
    for (const Tick& t : ticks) {
        run(fn::velm_projectile_update_85);
        ASSERT_FALSE(released());
        const velm_object_record r = record(kSlot);
        EXPECT_EQ(bits(r.scale_x), t.scale);
        EXPECT_EQ(bits(r.scale_y), t.scale);
        EXPECT_EQ(bits(r.scale_z), t.scale);
        EXPECT_EQ(bits(work(kSlot).value_float(4)), t.model_scale);
        if (t.model_scale != bits(0.5f)) {
            EXPECT_EQ(bits(model().opacity), t.model_scale) << "the model shows the shrinking scale";
        }
    }
    run(fn::velm_projectile_update_85);
    EXPECT_TRUE(released()) << "the tenth tick leaves the model scale at or below 0.05";
}

double g_coefficient_asked = 0.0;
float g_tick_end_value = 0.0f;

TEST_F(LobbedShotTest, InsideASliceTheBurstUsesTheSlicesCoefficientsAndTheTicksEnd) {
    struct Case {
        const char* what;
        float tick_end_value;
        bool tick_ends;
        std::uint32_t model_scale;
        bool released;
    };
    // The growth and shrink coefficients halved by the hook; from 0.5 the growth gives 0x3F166666
    // and from 0.04 the shrink 0x3D03126E, below the release scale.
    const Case cases[] = {
        {"the tick will not end above the fade scale", 0.85f, true, bits(0.04f), false},
        {"fading, but the slice does not end the tick", 0.95f, false, 0x3D03126E, false},
        {"fading on the slice that ends the tick", 0.95f, true, 0x3D03126E, true},
    };
    velm_native_approach_coefficient.install([](double c) { return c / 2.0; });
    velm_native_source_tick_approach.install([](float value, float target, double c) {
        g_coefficient_asked = c;
        return value == std::bit_cast<float>(0x3F166666u) && target == 1.0f ? g_tick_end_value : -1.0f;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_burst();
        record(kSlot).scale_x = 0.5f;
        work(kSlot).value_float(4) = 0.04f;
        g_in_slice = true;
        g_tick_ends = c.tick_ends;
        g_tick_end_value = c.tick_end_value;
        run(fn::velm_projectile_update_85);
        EXPECT_EQ(g_coefficient_asked, 0.35) << "the tick's end is asked with the per-tick coefficient";
        EXPECT_EQ(released(), c.released);
        if (!c.released) {
            EXPECT_EQ(bits(record(kSlot).scale_x), 0x3F166666u);
            EXPECT_EQ(bits(work(kSlot).value_float(4)), c.model_scale);
        }
    }
}

}  // namespace
