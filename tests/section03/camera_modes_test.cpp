// The look, side, centre, manual, fixed and arena cameras, and every mode routine inside a native
// slice: counters stand still until the slice ends its tick, and nothing of a slice's run outlives
// the guest words the native camera restores.
#include "camera_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/camera_arena.h"
#include "game/section03/camera_control.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_views.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/stage_setup.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace camera_modes_test {

using namespace section03_test;
using namespace game::section03;
using namespace game::section03::camera;
namespace globals = game::section03::velm_world_globals;

constexpr std::uint32_t kStickX = game::section00::kCurrentPadStickX;
constexpr std::uint32_t kStickY = game::section00::kCurrentPadStickY;
constexpr std::uint32_t kHeldButtons = game::section00::kPadHeld;
constexpr std::uint32_t kRoom = 0x80710000;
constexpr std::uint32_t kOpponentWork = 0x80720000;

class CameraModesTest : public CameraTest {
protected:
    CameraModesTest() {
        mem.set_u32(globals::kCurrentRoom, kRoom);
        const velm_room_record room{mem, kRoom};
        room.camera_x = 30;
        room.camera_y = 250;
        room.camera_z = -60;
        room.camera_pitch = 25;
        room.camera_yaw = 120;
        room.camera_distance = 900;
    }
    float wrap(float a, float b) { return call().f12(a).f14(b).call(velm_angle_add_wrap360).f0(); }
    float heading(float x, float z) { return call().f12(x).f14(z).call(velm_atan2_deg360).f0(); }
    std::vector<float> pose() const {
        return {camera().target_x, camera().target_y, camera().target_z,
                camera().pitch,    camera().yaw,      camera().distance};
    }
};

TEST_F(CameraModesTest, TheLookModeReachesItsCloseViewInTenTicksTheShortWayRound) {
    place_camera(0.0f, 20.0f, 10.0f, 710.0f);
    camera().target_x = 50.0f;
    camera().target_z = -30.0f;
    player().rotation_y = 20.0f;  // the view turns to 200: 190 degrees, covered as -170
    call(velm_camera_mode2_setup);
    EXPECT_EQ(mem.f32(kLookYawStep), -17.0f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(mem.s16(kLookPhase), 0) << i;
        tick(velm_camera_mode2);
    }
    EXPECT_EQ(pose(), (std::vector<float>{0.0f, 100.0f, 0.0f, 0.0f, 200.0f, 10.0f}));
    EXPECT_EQ(mem.s16(kLookPhase), 1);

    place_camera(100.0f, 0.0f, 0.0f, 8.0f);
    call(velm_camera_mode2_setup);
    EXPECT_EQ(mem.f32(kLookDistanceStep), 0.0f) << "a camera closer than 10 keeps its distance";
}

TEST_F(CameraModesTest, AfterItsTransitionTheLookModeTurnsWithTheStickAndLevelsWhenReleased) {
    struct Case {
        float stick_x, stick_y, pitch;
        float yaw, expected_pitch;
    };
    const double yaw_rate = camera_constant(0x80210D30);
    const double pitch_per_stick = camera_constant(0x80210D38);
    const double approach = camera_constant(0x80210D40);
    const float up = static_cast<float>(30.0f * pitch_per_stick);
    const Case cases[] = {
        // (6, 7) lies inside the dead zone of radius 10: back towards level.
        {6.0f, 7.0f, 30.0f, 100.0f, wrap(30.0f, static_cast<float>(-30.0f * approach))},
        {-20.0f, 30.0f, 0.0f, wrap(100.0f, static_cast<float>(20.0f * yaw_rate)),
         wrap(0.0f, static_cast<float>(up * approach))},
        // A tilt past level the short way: 350 is 10 below, d = 10.
        {0.0f, 0.0f, 350.0f, 100.0f, wrap(350.0f, static_cast<float>(10.0f * approach))},
    };
    for (const Case& c : cases) {
        place_camera(100.0f, c.pitch, 100.0f, 10.0f);
        mem.set_s16(kLookPhase, 1);
        mem.set_f32(kStickX, c.stick_x);
        mem.set_f32(kStickY, c.stick_y);
        tick(velm_camera_mode2);
        EXPECT_EQ(camera().yaw, c.yaw) << c.stick_x;
        EXPECT_EQ(camera().pitch, c.expected_pitch) << c.stick_x;
    }
    // Within the snap threshold of level the pitch is level at once.
    place_camera(100.0f, 0.25f, 100.0f, 10.0f);
    mem.set_f32(kStickX, 0.0f);
    mem.set_f32(kStickY, 0.0f);
    mem.set_f64(0x80210D28, -0.5);
    tick(velm_camera_mode2);
    EXPECT_EQ(camera().pitch, 0.0f);
}

TEST_F(CameraModesTest, TheSideViewLeadsAtMostNPlusThreeATickAndKeepsItsDepthWhole) {
    player().x = 0.0f;
    player().z = 0.0f;
    player().rotation_y = 90.0f;
    params().stick_level = 2;
    call(velm_camera_mode6_setup);
    EXPECT_EQ(camera().distance, 750.0f);
    for (int i = 0; i < 80; ++i) {
        const float x = camera().target_x;
        tick(velm_camera_mode6);
        EXPECT_LE(std::fabs(camera().target_x - x), 5.0f) << i;
        EXPECT_EQ((std::vector<float>{camera().pitch, camera().yaw}), (std::vector<float>{23.0f, 0.0f}));
    }
    EXPECT_GT(camera().target_x, 195.0f) << "towards the lateral lead of the normal field of view, 200";

    // Without a lead the depth keeps only its whole units.
    mem.set_f64(0x80210DE8, 0.0);
    camera().target_z = 3.75f;
    tick(velm_camera_mode6);
    EXPECT_EQ(camera().target_z, 3.0f);
    camera().target_z = -3.75f;
    tick(velm_camera_mode6);
    EXPECT_EQ(camera().target_z, -3.0f);

    params().wall_mask = 1;
    call(velm_camera_mode6_setup);
    EXPECT_EQ(camera().target_x, 0.0f) << "a player stopped against a wall gets no lateral lead";
}

TEST_F(CameraModesTest, TheCentreViewPutsItsEyeAboveTheOriginAndSearchesAFreePitch) {
    player().x = 300.0f;
    player().y = 0.0f;
    player().z = 400.0f;
    call(velm_camera_mode9_setup);
    camera().pitch = 0.0f;
    tick(velm_camera_mode9);
    EXPECT_EQ(camera().distance, 500.0f);
    EXPECT_EQ(camera().yaw, wrap(heading(300.0f, 400.0f), 180.0f));
    EXPECT_EQ(mem.f32(kCentrePitchGoal), 30.0f) << "a free line at 30";

    player().x = 60.0f;
    player().z = 80.0f;
    tick(velm_camera_mode9);
    EXPECT_EQ(camera().distance, 500.0f) << "never closer than 500 on foot";

    // A room whose edge meets every raised line of sight: the search stops at 10.
    set_room_bounds(-150, -150, 150, 150);
    player().x = 0.0f;
    player().z = 0.0f;
    camera().pitch = 20.0f;
    tick(velm_camera_mode9);
    EXPECT_EQ(mem.f32(kCentrePitchGoal), 10.0f);
}

TEST_F(CameraModesTest, TheManualModeTurnsAndZoomsWithTheHeldButtons) {
    struct Case {
        std::uint16_t held;
        std::vector<float> pose;
    };
    const Case cases[] = {
        {0x0001, {0.0f, 100.0f, 0.0f, 10.0f, 44.0f, 30.0f}},
        {0x0002, {0.0f, 100.0f, 0.0f, 10.0f, 36.0f, 30.0f}},
        {0x0008 | 0x0004, {0.0f, 100.0f, 0.0f, 10.0f, 40.0f, 30.0f}},
        {0x0400, {0.0f, 100.0f, 0.0f, 10.0f, 40.0f, 50.0f}},
        {0x0800, {0.0f, 100.0f, 0.0f, 10.0f, 40.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        place_camera(100.0f, 10.0f, 40.0f, 30.0f);
        mem.set_u16(kHeldButtons, c.held);
        tick(velm_camera_mode0);
        EXPECT_EQ(pose(), c.pose) << c.held;
    }
}

TEST_F(CameraModesTest, TheFixedModesHoldTheRoomsPoseAndAimFromTheRoomsPoint) {
    call(velm_camera_mode7_setup);
    camera().target_y = 5.0f;
    tick(velm_camera_mode7);
    EXPECT_EQ(pose(), (std::vector<float>{30.0f, 250.0f, -60.0f, 25.0f, 120.0f, 900.0f}));
    EXPECT_EQ((std::vector<float>{mem.f32(kViewPointX), mem.f32(kViewPointY), mem.f32(kViewPointZ)}),
              (std::vector<float>{30.0f, 250.0f, -60.0f}));

    call(velm_camera_mode8_setup);
    player().x = 30.0f + 20.0f;
    player().y = 250.0f + 40.0f;
    player().z = -60.0f - 40.0f;
    tick(velm_camera_mode8);
    EXPECT_EQ(camera().distance, 60.0f) << "the whole distance from the room's point";
    EXPECT_EQ(camera().target_y, 100.0f);
    EXPECT_EQ(camera().yaw, wrap(heading(20.0f, -40.0f), -180.0f));
}

TEST_F(CameraModesTest, ModeFifteensEyeKeepsToItsRectangleAndTurnsAtMostFiveATick) {
    call(velm_camera_mode15_setup);
    struct Case {
        float x, z, distance;
    };
    // The player just off the origin: the eye is pushed out to 1000 and held at the rectangle.
    for (const Case& c : {Case{0.0f, -5.0f, 495.0f}, Case{-5.0f, 0.0f, 545.0f}}) {
        player().x = c.x;
        player().y = 250.0f;  // the room's height
        player().z = c.z;
        for (int i = 0; i < 80; ++i) {
            const float from = mem.f32(kMode15PreviousYaw);
            tick(velm_camera_mode15);
            const float turn = std::fabs(mem.f32(kMode15PreviousYaw) - from);
            EXPECT_TRUE(turn <= 5.0f || turn >= 355.0f) << i;
        }
        EXPECT_EQ(camera().distance, c.distance) << c.x;
    }
}

TEST_F(CameraModesTest, WithoutTheirOpponentTheArenasPullBackFourATickUpTo800) {
    struct Case {
        guest_func setup, routine;
        std::uint32_t extra;
    };
    for (const auto& [setup, routine, extra] : {Case{velm_camera_mode11_setup, velm_camera_mode11, kMode11Extra},
                                                Case{velm_camera_mode12_setup, velm_camera_mode12, kMode12Extra}}) {
        call(setup);
        for (int i = 0; i < 3; ++i) {
            tick(routine);
        }
        EXPECT_EQ(mem.f32(extra), 12.0f);
        mem.set_f32(extra, 798.0f);
        tick(routine);
        tick(routine);
        EXPECT_EQ(mem.f32(extra), 802.0f) << "no step once past 800";
        EXPECT_EQ(camera().yaw, 0.0f);
    }
}

TEST_F(CameraModesTest, TheArenasTurnAtMostTheirLimitTowardTheirOpponent) {
    // The opponent far off to the player's side: each mode's yaw has a long way to turn.
    const velm_object_record opponent{mem, object_record_address(30)};
    opponent.state = velm_object_record::kActive;
    opponent.work = kOpponentWork;
    opponent.x = -2000.0f;
    opponent.z = 0.0f;
    struct Case {
        guest_func setup, routine;
        std::uint32_t kind, previous_yaw;
        float limit;
    };
    for (const Case& c : {Case{velm_camera_mode12_setup, velm_camera_mode12, 428, kMode12PreviousYaw, 5.0f},
                          Case{velm_camera_mode14_setup, velm_camera_mode14, 446, kMode14PreviousYaw, 5.0f}}) {
        velm_object_work{mem, kOpponentWork}.kind = static_cast<std::int16_t>(c.kind);
        call(c.setup);
        for (int i = 0; i < 10; ++i) {
            const float from = camera().yaw;
            tick(c.routine);
            const float turn = std::fabs(camera().yaw - from);
            EXPECT_TRUE(turn == c.limit || turn == 360.0f - c.limit) << c.kind << " " << i << " " << turn;
            EXPECT_EQ(mem.f32(c.previous_yaw), camera().yaw);
        }
    }
}

TEST_F(CameraModesTest, ChangingModeThirteensSubModeSnapsTheYawTo180) {
    call(velm_camera_mode13_setup);
    camera().yaw = 40.0f;
    tick(velm_camera_mode13);
    EXPECT_NE(camera().yaw, 180.0f) << "the same sub-mode turns on";
    mem.set_s16(kMode13SubMode, 2);
    tick(velm_camera_mode13);
    EXPECT_EQ(camera().yaw, 180.0f);
    EXPECT_EQ(mem.s16(kMode13LastSubMode), 2);
    EXPECT_EQ(camera().target_y, 120.0f);
}

// The camera record's words and the whole work area: what the native camera snapshots.
std::vector<std::uint32_t> camera_words(const GuestMemory& mem) {
    std::vector<std::uint32_t> words;
    for (std::uint32_t at = kWorldCamera; at < kWorldCamera + camera::kCameraRecordSize; at += 4) {
        words.push_back(mem.u32(at));
    }
    for (std::uint32_t at = 0x802181EC; at < 0x80218328; at += 4) {
        words.push_back(mem.u32(at));
    }
    return words;
}

void restore_camera_words(const GuestMemory& mem, const std::vector<std::uint32_t>& words) {
    std::size_t i = 0;
    for (std::uint32_t at = kWorldCamera; at < kWorldCamera + camera::kCameraRecordSize; at += 4) {
        mem.set_u32(at, words[i++]);
    }
    for (std::uint32_t at = 0x802181EC; at < 0x80218328; at += 4) {
        mem.set_u32(at, words[i++]);
    }
}

void enter_half_slice() {
    velm_native_slice_ends_source_tick.install([] { return false; });
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_scale_float.install([](float v) { return v * 0.5f; });
    velm_native_slice_scale_double.install([](double v) { return v * 0.5; });
    velm_native_approach_coefficient.install([](double v) { return 1.0 - std::sqrt(1.0 - v); });
    velm_native_slice_retention.install([](double v) { return std::sqrt(v); });
    velm_native_capped_approach.install([](double value, double rate, double) { return value * rate * 0.5; });
}

void leave_slice() {
    velm_native_slice_ends_source_tick.uninstall();
    velm_native_in_continuous_slice.uninstall();
    velm_native_slice_scale_float.uninstall();
    velm_native_slice_scale_double.uninstall();
    velm_native_approach_coefficient.uninstall();
    velm_native_slice_retention.uninstall();
    velm_native_capped_approach.uninstall();
}

TEST_F(CameraModesTest, AHalfSliceMovesNoCounterAndLeavesNothingBehindItsWords) {
    struct Counter {
        std::uint32_t address;  // s16
        std::int16_t start;
    };
    struct Case {
        std::uint8_t mode;
        std::vector<Counter> counters;
    };
    const Case cases[] = {
        {0, {}},
        {2, {{kLookCounter, 3}}},
        {3, {{kMode3SwingCounter, 2}}},
        {4, {{kMode4Words.swing_counter, 2}}},
        {5, {{kMode5Words.swing_counter, 2}}},
        {5, {{kMode5Words.side_counter, 2}, {kMode5Words.far_counter, 4}}},
        {6, {}},
        {7, {}},
        {8, {}},
        {9, {}},
        {10, {}},
        {11, {}},
        {12, {}},
        {13, {}},
        {14, {}},
        {15, {}},
    };
    player().x = 140.0f;
    player().z = -90.0f;
    player().rotation_y = 75.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.mode});
        game::section00::velm_game_state{mem}.camera_set_up = c.mode;
        call(velm_s3_801DB8F8);
        call(velm_camera_shake_start, {0, 6, std::bit_cast<std::uint32_t>(8.0f)});
        for (const Counter& counter : c.counters) {
            mem.set_s16(counter.address, counter.start);
        }
        const guest_func routine = mode_routines()[c.mode].routine;
        const std::vector<std::uint32_t> start = camera_words(mem);

        tick(routine);
        const std::vector<std::uint32_t> whole = camera_words(mem);

        restore_camera_words(mem, start);
        enter_half_slice();
        tick(routine);
        leave_slice();
        for (const Counter& counter : c.counters) {
            EXPECT_EQ(mem.s16(counter.address), counter.start) << std::hex << counter.address;
        }
        EXPECT_EQ(mem.s16(kShakeFrames), 6);

        restore_camera_words(mem, start);
        tick(routine);
        EXPECT_EQ(camera_words(mem), whole) << "the whole tick after a slice from the same start";
    }
}

}  // namespace camera_modes_test
