// The camera's shake, distance approach, probes and fixed poses.
#include "camera_fixture.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "runtime/native_hooks/camera.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace camera_services_test {

using namespace section03_test;
using namespace game::section03;
using namespace game::section03::camera;
namespace collision = game::section00::collision;

class CameraServicesTest : public CameraTest {
protected:
    void start_shake(std::int16_t kind, std::int16_t frames, float magnitude) {
        call(velm_camera_shake_start, {static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(frames),
                                       std::bit_cast<std::uint32_t>(magnitude)});
    }
    // The target height after each tick of shake on a camera held at 100.
    std::vector<float> shake_offsets(int ticks) {
        std::vector<float> heights;
        for (int i = 0; i < ticks; ++i) {
            camera().target_y = 100.0f;
            tick(velm_camera_shake_update);
            heights.push_back(camera().target_y);
        }
        return heights;
    }
    bool shake_cleared() const {
        return mem.s16(kShakeActive) == 0 && mem.s16(kShakeFrames) == 0 && mem.s16(kShakeKind) == 0 &&
               mem.f32(kShakeMagnitude) == 0.0f && mem.f32(kShakeDecay) == 0.0f;
    }
};

TEST_F(CameraServicesTest, AShakeAlternatesItsOffsetAndADecayingOneShrinksByItsStep) {
    // Magnitude 12 over 4 frames: subtracted on even frame counts, added on odd ones.
    start_shake(0, 4, 12.0f);
    EXPECT_EQ(mem.f32(kShakeDecay), 3.0f);
    EXPECT_EQ(shake_offsets(5), (std::vector<float>{88.0f, 109.0f, 94.0f, 103.0f, 100.0f}));
    EXPECT_TRUE(shake_cleared()) << "stopped once its frames ran out";

    start_shake(1, 3, 12.0f);
    EXPECT_EQ(shake_offsets(4), (std::vector<float>{112.0f, 88.0f, 112.0f, 100.0f}));
    EXPECT_TRUE(shake_cleared());
}

TEST_F(CameraServicesTest, AShakeOfNoFramesStopsWithoutMovingTheCameraAndANewStartReplacesARunningOne) {
    start_shake(0, 0, 5.0f);
    EXPECT_EQ(shake_offsets(1), (std::vector<float>{100.0f}));
    EXPECT_TRUE(shake_cleared());

    start_shake(0, 0, 0.0f);
    EXPECT_EQ(mem.f32(kShakeDecay), 0.0f) << "no step for a magnitude of 0";
    start_shake(0, 10, 20.0f);
    start_shake(1, 2, 6.0f);
    EXPECT_EQ(shake_offsets(3), (std::vector<float>{94.0f, 106.0f, 100.0f}));
}

TEST_F(CameraServicesTest, TheDistanceApproachMovesByItsFractionUntilItsTicksRunOut) {
    mem.set_f64(kApproachFraction, 0.25);
    camera().distance = 700.0f;
    call(velm_camera_distance_approach_start, {3, std::bit_cast<std::uint32_t>(400.0f)});
    call(velm_camera_distance_approach_start, {9, std::bit_cast<std::uint32_t>(100.0f)});
    EXPECT_EQ(mem.s16(kApproachTicks), 3) << "a running approach goes on unchanged";
    std::vector<float> distances;
    for (int i = 0; i < 4; ++i) {
        tick(velm_camera_distance_approach_update);
        distances.push_back(camera().distance);
    }
    EXPECT_EQ(distances, (std::vector<float>{625.0f, 568.75f, 526.5625f, 526.5625f}));
    EXPECT_EQ(mem.s16(kApproachActive), 0);
    EXPECT_EQ(mem.f32(kApproachTarget), 0.0f);
}

TEST_F(CameraServicesTest, TheNativeDistanceApproachTakesTheStepOverWhenItRanIt) {
    call(velm_camera_distance_approach_start, {3, std::bit_cast<std::uint32_t>(400.0f)});
    camera().distance = 700.0f;
    velm_native_camera_distance_approach.install([](std::uint8_t*, guest_context*) { return true; });
    tick(velm_camera_distance_approach_update);
    EXPECT_EQ(camera().distance, 700.0f);
    EXPECT_EQ(mem.s16(kApproachTicks), 3);
    velm_native_camera_distance_approach.uninstall();
}

TEST_F(CameraServicesTest, TheEyeProbeFindsTheEyeOfTheOrbitAndTakesAStraightUpPitchAsTheDegreeBefore) {
    struct Case {
        float pitch, yaw, distance, view_z;
        std::uint32_t blocked;
        const char* what;
    };
    // Heading = 360 - yaw + 90: yaw 0 puts the eye along +z, yaw 90 along +x, yaw 180 along -z.
    const Case cases[] = {
        {0.0f, 0.0f, 500.0f, 600.0f, 1, "the eye at z = 1100, past the edge"},
        {0.0f, 180.0f, 500.0f, 600.0f, 0, "the eye at z = 100"},
        {90.0f, 90.0f, 60000.0f, 0.0f, 1, "probed at 89: x = 60000 cos 89 = 1047"},
        {270.0f, 90.0f, 60000.0f, 0.0f, 1, "probed at 269: x = -1047"},
        {89.5f, 90.0f, 60000.0f, 0.0f, 0, "89.5 stays: x = 524"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_camera(0.0f, c.pitch, c.yaw, c.distance);
        mem.set_f32(kViewPointZ, c.view_z);
        const std::uint32_t out = 0x80700000;
        mem.set_f32(out, 1.0f);
        mem.set_f32(out + 4, 2.0f);
        mem.set_s32(out + 8, 7);
        EXPECT_EQ(call(velm_camera_probe_eye, {kWorldCamera, out, out + 4, out + 8}).v0(), c.blocked);
        const float ground = c.blocked != 0 ? collision::kNoGround : 0.0f;
        EXPECT_EQ(mem.f32(out), ground);
        EXPECT_EQ(mem.f32(out + 4), ground);
        EXPECT_EQ(mem.s32(out + 8), c.blocked != 0 ? 1 : 0) << "bit 1 of the off-grid result";
        EXPECT_EQ(camera().pitch, c.pitch) << "the record keeps its pitch";
    }
}

TEST_F(CameraServicesTest, ThePlayerProbeLooksAtTheHeightAboveThePlayer) {
    struct Case {
        float x, y, height;
        std::uint32_t blocked;
        float ground;
    };
    const Case cases[] = {
        {999.0f, 0.0f, 50.0f, 0, 0.0f},
        {1000.5f, 0.0f, 50.0f, 1, collision::kNoGround},
        // 20 above a player at -30 lies under the floor, which then faces down on it.
        {0.0f, -30.0f, 20.0f, 1, collision::kNoGround},
        {0.0f, -30.0f, 50.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        player().x = c.x;
        player().y = c.y;
        const std::uint32_t out = 0x80700000;
        EXPECT_EQ(call().f12(c.height).arg(out).arg(out + 4).call(velm_camera_probe_player).v0(), c.blocked) << c.x;
        EXPECT_EQ(mem.f32(out), c.ground);
        EXPECT_EQ(mem.f32(out + 4), c.ground);
    }
}

TEST_F(CameraServicesTest, ThePresetsPutTheirPoseAndLeaveTheRest) {
    struct Case {
        guest_func preset;
        float pitch, distance;
    };
    for (const Case& c :
         {Case{velm_camera_reset_far_view, 15.0f, 700.0f}, Case{velm_camera_reset_pitch30, 30.0f, 333.0f},
          Case{velm_camera_reset_level_view, 0.0f, 700.0f}}) {
        place_camera(12.0f, 45.0f, 77.0f, 333.0f);
        camera().target_x = 5.0f;
        tick(c.preset);
        EXPECT_EQ(
            (std::vector<float>{camera().target_x, camera().target_y, camera().pitch, camera().yaw, camera().distance}),
            (std::vector<float>{5.0f, 100.0f, c.pitch, 77.0f, c.distance}));
    }
}

}  // namespace camera_services_test
