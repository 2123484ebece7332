// The modern camera's motion on a room the test describes by a probe: a wall across the eye's ray
// at a given distance from the focus.
#include "native/modern_camera_orbit.h"

#include "slice_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace modern_camera_orbit_test {

using namespace velm::native_camera;
using native_test::bits;

constexpr NativeCameraSettings kSettings{1, 0, 0, 0, 120.0f, 0.15f};

// Clear up to (not including) `wall` units from the focus at the origin.
struct Wall {
    float wall;
    std::vector<float>* probed = nullptr;
    bool operator()(const NativeVec3& p) const {
        const float d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (probed != nullptr) {
            probed->push_back(d);
        }
        return d < wall;
    }
};

NativeOrbitStep still(float dt) {
    NativeOrbitStep step;
    step.dt = dt;
    step.settings = kSettings;
    return step;
}

TEST(ModernCameraCollision, TheFirstBlockedStepIsNarrowedAndTheMarginKept) {
    // Along +z; a point's distance from the origin is its probe distance.
    const NativeVec3 focus{0.0f, 0.0f, 0.0f};
    const NativeVec3 ahead{0.0f, 0.0f, 1.0f};
    struct Case {
        const char* name;
        float wall;
        float wanted;
        float distance;
    };
    const Case cases[] = {
        // Clear to 40, blocked at 50; the halvings find 49.6875 (within 10 / 32 of the wall).
        {"wall at 50", 50.0f, 300.0f, 37.6875f},
        {"no wall", 1000.0f, 300.0f, 300.0f},
        {"the wanted distance just short of the wall", 50.0f, 45.0f, 45.0f},
        // Blocked at the first probe: the halvings run from the focus, and the camera keeps 1.
        {"wall at 5", 5.0f, 300.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bits(native_camera_collision_distance(focus, ahead, c.wanted, Wall{c.wall})), bits(c.distance))
            << c.name;
    }
    std::vector<float> probed;
    native_camera_collision_distance(focus, ahead, 300.0f, Wall{50.0f, &probed});
    const std::vector<float> expected{10, 20, 30, 40, 50, 45, 47.5f, 48.75f, 49.375f, 49.6875f};
    EXPECT_EQ(probed, expected);
}

TEST(ModernCameraOrbit, AnglesAndDistanceStayInTheirRanges) {
    struct Case {
        const char* name;
        float mouse_pitch;
        float zoom_steps;
        float pitch;
        float distance;
    };
    const Case cases[] = {
        {"up and in", 10000.0f, 100.0f, 80.0f, 80.0f},
        {"down and out", -10000.0f, -100.0f, 0.0f, 600.0f},
        // 20 + 0.15 * 100 = 35; 300 - 2 * 30 = 240.
        {"within", 100.0f, 2.0f, 35.0f, 240.0f},
    };
    for (const Case& c : cases) {
        NativeModernOrbit orbit;
        NativeOrbitStep step = still(0.05f);
        step.input.mouse_pitch = c.mouse_pitch;
        step.input.zoom_steps = c.zoom_steps;
        native_camera_orbit_step(orbit, step, Wall{1e9f});
        EXPECT_EQ(bits(orbit.pitch), bits(c.pitch)) << c.name;
        EXPECT_EQ(bits(orbit.target_distance), bits(c.distance)) << c.name;
        EXPECT_EQ(bits(orbit.saved_distance), bits(c.distance)) << c.name;
    }
}

TEST(ModernCameraOrbit, AtRestTheAnglesHoldWhileTheFocusEasesTowardThePlayer) {
    NativeModernOrbit orbit;
    orbit.yaw = 123.5f;
    orbit.pitch = 17.25f;
    NativeOrbitStep step = still(1.0f / 60.0f);
    step.player = {100.0f, 10.0f, -50.0f};
    float last_x = 0.0f;
    for (int i = 0; i < 5; ++i) {
        native_camera_orbit_step(orbit, step, Wall{1e9f});
        EXPECT_GT(orbit.focus[0], last_x);
        EXPECT_LT(orbit.focus[0], 100.0f);
        last_x = orbit.focus[0];
    }
    EXPECT_EQ(bits(orbit.yaw), bits(123.5f));
    EXPECT_EQ(bits(orbit.pitch), bits(17.25f));
    EXPECT_GT(orbit.focus[1], 0.0f);
    EXPECT_LT(orbit.focus[1], 45.0f);  // the player's height plus the focus height
    EXPECT_LT(orbit.focus[2], 0.0f);
}

TEST(ModernCameraOrbit, ARecentreLandsBehindThePlayerWhateverTheFrameTimes) {
    // A 20 Hz scene: five ticks are 0.25 s.
    const std::vector<std::vector<float>> frame_times{
        {0.25f}, {0.1f, 0.1f, 0.1f}, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f, 0.03f}};
    for (const auto& times : frame_times) {
        NativeModernOrbit orbit;
        orbit.yaw = 10.3f;
        bool first = true;
        for (const float dt : times) {
            NativeOrbitStep step = still(dt);
            step.player_yaw = 20.7f;
            step.retrace_divider = 3;
            step.input.recentre = first ? 1u : 0u;
            first = false;
            native_camera_orbit_step(orbit, step, Wall{1e9f});
        }
        EXPECT_EQ(bits(orbit.yaw), bits(native_camera_wrap360(20.7f - 180.0f))) << times.size() << " frames";
        EXPECT_EQ(bits(orbit.recentre_remaining), bits(0.0f));
    }
}

TEST(ModernCameraOrbit, TurningTheCameraCancelsARecentre) {
    NativeModernOrbit orbit;
    NativeOrbitStep step = still(0.1f);
    step.input.recentre = 1;
    step.retrace_divider = 3;
    native_camera_orbit_step(orbit, step, Wall{1e9f});
    NativeOrbitStep turned = still(0.1f);
    turned.input.mouse_yaw = 4.0f;
    const float before = orbit.yaw;
    native_camera_orbit_step(orbit, turned, Wall{1e9f});
    EXPECT_EQ(bits(orbit.recentre_remaining), bits(0.0f));
    EXPECT_EQ(bits(orbit.yaw), bits(native_camera_wrap360(before - 4.0f * 0.15f)));
}

TEST(ModernCameraOrbit, AWallPullsTheCameraInAtOnceAndItEasesBackOut) {
    // The player stands the focus height below the origin, so the focus stays where the wall is
    // measured from.
    NativeModernOrbit orbit;
    orbit.pitch = 0.0f;
    NativeOrbitStep step = still(1.0f / 60.0f);
    step.player = {0.0f, -35.0f, 0.0f};
    native_camera_orbit_step(orbit, step, Wall{50.0f});
    EXPECT_EQ(bits(orbit.current_distance), bits(37.6875f));
    float last = orbit.current_distance;
    for (int i = 0; i < 3; ++i) {
        native_camera_orbit_step(orbit, step, Wall{1e9f});
        EXPECT_GT(orbit.current_distance, last);
        EXPECT_LT(orbit.current_distance, 300.0f);
        last = orbit.current_distance;
    }
}

}  // namespace modern_camera_orbit_test
