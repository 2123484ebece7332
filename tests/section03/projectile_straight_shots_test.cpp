// The straight shots, the fading shot and the hit effects on a projectile record: what ends them,
// what they leave behind, and how the native slices hold their once-per-tick steps back. Float
// results bit for bit against projectile_shots_steps.py.
#include "game/section03/projectile_straight_shots.h"
#include "projectile_fixture.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section03;
using section03_test::ProjectileTest;

bool g_in_slice = false;
std::vector<std::uint32_t> g_sampled;

class StraightShotTest : public ProjectileTest {
protected:
    StraightShotTest() {
        g_in_slice = false;
        g_sampled.clear();
        velm_native_in_continuous_slice.install([] { return g_in_slice; });
        velm_native_sample_model_animation.install(
            [](std::uint8_t*, guest_context* c) { g_sampled.push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
    }
};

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

}  // namespace
