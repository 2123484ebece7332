// The cutscene camera controllers: attaching to a camera, the placement commands, the motion
// commands and the per-frame steps that carry the motion out and write the camera record. The
// module's scale constants are planted as 0.5, 0.25 and 2.0 and every degree-to-radian factor as
// pi / 180, with the sine's, cosine's and arc tangent's constants of section 0.
#include "../section00/trig_constants.h"
#include "cutscene_fixture.h"
#include "game/section00/camera.h"
#include "game/section00/random_angles.h"
#include "game/section03/cutscene_camera_commands.h"
#include "game/section03/cutscene_camera_steps.h"
#include "game/section03/functions.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace cutscene_camera_test {

using namespace game::section03;
using game::section00::velm_camera;
using section03_test::CutsceneTest;

std::uint16_t h(std::int32_t v) { return static_cast<std::uint16_t>(v); }
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

constexpr std::uint16_t kAttach = 24, kState = 25, kOrbit = 26, kLook = 27, kOrbitActor = 28, kLookAtActor = 29;
constexpr std::uint16_t kSet = 30, kMove = 31, kHeadingMove = 32, kRotate = 33, kMoveTo = 34, kStop = 35;
constexpr std::uint16_t kEyeFromCamera = 36, kAnglesSync = 37, kDistanceSync = 38, kRestore = 39;
constexpr std::int32_t kTrack = 2;

// Entry indices of the controller's arrays: channel (or row) c, axis j.
constexpr std::uint32_t at(std::uint32_t c, std::uint32_t j) { return 3 * c + j; }

class ControllerTest : public CutsceneTest {
protected:
    ControllerTest() {
        call(velm_cutscene_reset);
        finish_all_tracks();
        section00_test::plant_trig_constants(mem);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        mem.set_f64(kCameraMoveScale, 0.5);
        mem.set_f64(kCameraHeadingScale, 0.25);
        mem.set_f64(kCameraRotateScale, 2.0);
        for (const std::uint32_t factor : kTargetRotationFactors) {
            mem.set_f64(factor, std::numbers::pi / 180.0);
        }
        for (const std::uint32_t factor : kEyeRotationFactors) {
            mem.set_f64(factor, std::numbers::pi / 180.0);
        }
        for (const std::uint32_t factor : kTargetHeadingFactors) {
            mem.set_f64(factor, std::numbers::pi / 180.0);
        }
        for (const std::uint32_t factor : kEyeHeadingFactors) {
            mem.set_f64(factor, std::numbers::pi / 180.0);
        }
        const velm_camera c = camera(0);
        c.target_x = 1.5f;
        c.target_y = -2.0f;
        c.target_z = 3.25f;
        c.eye_x = 10.0f;
        c.eye_y = 20.0f;
        c.eye_z = 30.0f;
        c.pitch = 15.0f;
        c.yaw = 45.0f;
        c.cleared_with_yaw = 5.0f;
        c.up_x = 0.0f;
        c.up_y = 1.0f;
        c.up_z = 0.0f;
        c.distance = 600.0f;
    }

    // Runs one command on track 2 and returns how far the stream moved.
    std::uint32_t run(const std::vector<std::uint16_t>& command) {
        const std::uint32_t stream = give_track(kTrack, command);
        call(velm_s3_801E3ECC, {track(kTrack).address()});
        return track(kTrack).stream - stream;
    }
    void step(std::int32_t frames = 1) {
        for (std::int32_t i = 0; i < frames; ++i) {
            call(velm_cutscene_cameras_step);
        }
    }

    velm_cutscene_camera_controller controller(std::int32_t n) const {
        return velm_cutscene_camera_controllers{mem, kCutsceneControllers}[static_cast<std::uint32_t>(n)];
    }
    velm_camera camera(std::int32_t n) const { return {mem, kCameraRecords + kCameraRecordSize * n}; }
    velm_cutscene_actor actor(std::int32_t n) const {
        return velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(n)];
    }
    void put_actor(std::int32_t n, float x, float y, float z) const {
        actor(n).in_use = 1;
        actor(n).value[0] = x;
        actor(n).value[1] = y;
        actor(n).value[2] = z;
    }
    // Controller 0 attached and placed as given, the motion cleared.
    void look(std::int32_t tx, std::int32_t ty, std::int32_t tz, std::int32_t ex, std::int32_t ey, std::int32_t ez) {
        run({kAttach, 0});
        run({kLook, 0, h(tx), h(ty), h(tz), h(ex), h(ey), h(ez)});
    }
    std::vector<float> values(std::int32_t n, std::uint32_t channel) const {
        const velm_cutscene_camera_controller c = controller(n);
        return {c.value[at(channel, 0)], c.value[at(channel, 1)], c.value[at(channel, 2)]};
    }
};

TEST_F(ControllerTest, AttachingTakesTheCamerasPlacementAndKeepsTheFirstCopy) {
    EXPECT_EQ(run({kAttach, 0}), 4u);
    const velm_cutscene_camera_controller c = controller(0);
    EXPECT_EQ(c.in_use, 1);
    EXPECT_EQ(c.owner, kTrack);
    EXPECT_EQ(c.state, 0);
    EXPECT_EQ(values(0, 0), (std::vector<float>{1.5f, -2.0f, 3.25f}));
    EXPECT_EQ(values(0, 1), (std::vector<float>{15.0f, 45.0f, 5.0f}));
    EXPECT_EQ(values(0, 2), (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_EQ(float{c.value[at(3, 0)]}, 600.0f);
    for (std::uint32_t offset = 0; offset < kCameraRecordSize; offset += 4) {
        EXPECT_EQ(mem.u32(c.address() + offset), mem.u32(camera(0).address() + offset)) << offset;
    }
    camera(0).target_x = 99.0f;
    run({kAttach, 0});
    EXPECT_EQ(float{c.saved_target_x}, 1.5f) << "a second attach does not refresh the copy";
    EXPECT_EQ(float{c.target_x}, 1.5f);
}

// The end gives the world camera back the target command 24 saved, whatever the steps wrote since.
TEST_F(ControllerTest, TheEndRestoresTheWorldCamerasSavedTarget) {
    run({kAttach, 0});
    run({kOrbit, 0, 40, 50, 60, 10, 20, 0, 300});
    step();
    ASSERT_EQ(float{camera(0).target_x}, 0.0f);
    call(velm_cutscene_release);
    EXPECT_EQ(float{camera(0).target_x}, 1.5f);
    EXPECT_EQ(float{camera(0).target_y}, -2.0f);
    EXPECT_EQ(float{camera(0).target_z}, 3.25f);
    EXPECT_EQ(controller(0).in_use, 0);
}

TEST_F(ControllerTest, ThePlacementsSetTheirStateAndValuesAndStopAllMotion) {
    put_actor(7, 1.0f, 2.0f, 3.0f);
    struct Case {
        std::vector<std::uint16_t> command;
        std::int16_t state;
        std::uint32_t channel;  // a channel the command sets, and its values
        std::vector<float> set;
    };
    const Case cases[] = {
        {{kOrbit, 1, 40, 50, 60, 10, 20, 30, 300}, 0, 1, {10.0f, 20.0f, 30.0f}},
        {{kLook, 1, 40, 50, 60, h(-7), 8, 9}, 1, 2, {-7.0f, 8.0f, 9.0f}},
        {{kOrbitActor, 1, 7, 10, 20, 30, 300, 4, 5, 6}, 2, 4, {4.0f, 5.0f, 6.0f}},
        {{kLookAtActor, 1, 7, h(-7), 8, 9, 4, 5, 6}, 3, 2, {-7.0f, 8.0f, 9.0f}},
    };
    run({kAttach, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0]);
        const velm_cutscene_camera_controller k = controller(1);
        k.speed[at(2, 1)] = 3.0f;
        k.counter[at(0, 0)] = 9;
        k.rotation_counter[at(1, 2)] = 9;
        k.heading_override[at(0, 1)] = 9.0f;
        k.owner = 0;
        EXPECT_EQ(run(c.command), 2u + 2u * (static_cast<std::uint32_t>(c.command.size()) - 1));
        EXPECT_EQ(k.state, c.state);
        EXPECT_EQ(values(1, c.channel), c.set);
        EXPECT_EQ(k.owner, kTrack);
        EXPECT_EQ(float{k.speed[at(2, 1)]}, 0.0f);
        EXPECT_EQ(k.counter[at(0, 0)], 0);
        EXPECT_EQ(k.rotation_counter[at(1, 2)], 0);
        EXPECT_EQ(float{k.heading_override[at(0, 1)]}, 0.0f);
        if (c.state >= 2) {
            EXPECT_EQ(k.followed_actor, 7);
        }
    }
    EXPECT_EQ(values(1, 0), (std::vector<float>{40.0f, 50.0f, 60.0f})) << "the look placement's target";
}

TEST_F(ControllerTest, ACommandForAFreeControllerOrAFreeActorChangesNothing) {
    run({kAttach, 0});
    const std::vector<std::uint8_t> before = [&] {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t i = 0; i < velm_cutscene_camera_controller::kSize * 4; ++i) {
            bytes.push_back(mem.u8(kCutsceneControllers + i));
        }
        return bytes;
    }();
    const std::vector<std::vector<std::uint16_t>> commands = {
        {kOrbit, 2, 1, 2, 3, 4, 5, 6, 7},
        {kState, 2, 3, 0, 1, 2, 3},
        {kSet, 3, 0, 0, 5},
        {kOrbitActor, 0, 9, 1, 2, 3, 4, 5, 6, 7},
        {kLookAtActor, 0, 9, 1, 2, 3, 4, 5, 6},
        {kOrbit, 4, 1, 2, 3, 4, 5, 6, 7},
        {kAttach, h(-1)},
        {kAttach, 4},
        {kSet, 0, 5, 0, 5},
        {kMove, 0, 0, 3, 5, 5, 5},
        {kRotate, 0, 2, 0, 5, 5, 5},
        {kHeadingMove, 0, 0, h(-1), 5, 5, 5, 5},
        {kState, 0, 2, 60, 1, 2, 3},
        {kRestore, 3},
    };
    for (const auto& command : commands) {
        EXPECT_EQ(run(command), 2u * static_cast<std::uint32_t>(command.size())) << command[0];
    }
    for (std::uint32_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(mem.u8(kCutsceneControllers + i), before[i]) << "byte " << i;
    }
}

TEST_F(ControllerTest, TheStateCommandFoldsTheOffsetIntoTheTargetOrTakesAnActor) {
    run({kAttach, 0});
    EXPECT_EQ(run({kState, 0, 2, 5, 10, 20, 30}), 14u);
    EXPECT_EQ(controller(0).state, 2);
    EXPECT_EQ(controller(0).followed_actor, 5) << "not tested for use";
    EXPECT_EQ(values(0, 4), (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_EQ(run({kState, 0, 1}), 6u);
    EXPECT_EQ(controller(0).state, 1);
    EXPECT_EQ(values(0, 0), (std::vector<float>{11.5f, 18.0f, 33.25f}));
    EXPECT_EQ(values(0, 4), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(run({kState, 0, h(-3)}), 6u) << "a negative state is below 2";
}

// The eye on the target plus offset: both arc tangents get (0, 0), which gives -90, brought to 270.
TEST_F(ControllerTest, TheAnglesFromAnEyeOnTheTargetAre270And270) {
    look(10, 20, 30, 14, 21, 32);
    controller(0).value[at(4, 0)] = 4.0f;
    controller(0).value[at(4, 1)] = 1.0f;
    controller(0).value[at(4, 2)] = 2.0f;
    controller(0).value[at(1, 2)] = 8.0f;
    EXPECT_EQ(run({kAnglesSync, 0, 1}), 6u);
    EXPECT_EQ(values(0, 1), (std::vector<float>{270.0f, 270.0f, 0.0f}));
    EXPECT_EQ(run({kAnglesSync, 0, 2}), 6u);
    EXPECT_EQ(values(0, 1), (std::vector<float>{15.0f, 45.0f, 5.0f})) << "mode 2 takes the camera's";
}

TEST_F(ControllerTest, TheDistanceIsTheEyesFromTheTargetOrTheCamerasOwn) {
    look(1, 2, 3, 4, 14, 7);  // (3, 12, 4): 5 across, 13 in all
    EXPECT_EQ(run({kDistanceSync, 0, 3}), 6u);
    EXPECT_EQ(float{controller(0).value[at(3, 0)]}, 13.0f);
    EXPECT_EQ(run({kDistanceSync, 0, 0}), 6u);
    EXPECT_EQ(float{controller(0).value[at(3, 0)]}, 600.0f);
}

TEST_F(ControllerTest, TheEyeFromTheCameraIsTheCamerasEyeAboutTheTarget) {
    look(100, 200, 300, 0, 0, 0);
    EXPECT_EQ(run({kEyeFromCamera, 0}), 4u);
    EXPECT_EQ(values(0, 2), (std::vector<float>{110.0f, 220.0f, 330.0f}));
}

TEST_F(ControllerTest, TheRestoreReturnsToTheAttachPlacementAndTheUpVectorFollowsAFrameLater) {
    run({kAttach, 0});
    run({kLook, 0, 1, 2, 3, 4, 5, 6});
    run({kMove, 0, 2, 1, 8, 0, 30});
    camera(0).up_y = -1.0f;
    EXPECT_EQ(run({kRestore, 0}), 4u);
    const velm_cutscene_camera_controller c = controller(0);
    EXPECT_EQ(c.state, 0);
    EXPECT_EQ(values(0, 0), (std::vector<float>{1.5f, -2.0f, 3.25f}));
    EXPECT_EQ(values(0, 2), (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_EQ(float{c.value[at(3, 0)]}, 600.0f);
    EXPECT_EQ(float{c.speed[at(2, 1)]}, 0.0f);
    EXPECT_EQ(c.up_restore, 1);
    step();
    EXPECT_EQ(float{camera(0).up_y}, 1.0f);
    EXPECT_EQ(c.up_restore, 0);
}

TEST_F(ControllerTest, TheMotionCommandsScaleTheirIntegersByTheirOwnConstants) {
    run({kAttach, 0});
    const velm_cutscene_camera_controller c = controller(0);
    EXPECT_EQ(run({kMove, 0, 3, 0, 7, h(-3), 12}), 14u);
    EXPECT_EQ(float{c.speed[at(3, 0)]}, 3.5f);
    EXPECT_EQ(float{c.acceleration[at(3, 0)]}, -1.5f);
    EXPECT_EQ(c.counter[at(3, 0)], 12);
    EXPECT_EQ(run({kHeadingMove, 0, 1, 1, 7, h(-3), 90, 0xFFFF}), 16u);
    EXPECT_EQ(c.heading_started[at(1, 1)], 1);
    EXPECT_EQ(float{c.heading_speed[at(1, 1)]}, 1.75f);
    EXPECT_EQ(float{c.heading_acceleration[at(1, 1)]}, -0.75f);
    EXPECT_EQ(float{c.heading_override[at(1, 1)]}, 22.5f);
    EXPECT_EQ(c.heading_counter[at(1, 1)], -1) << "65535 frames";
    EXPECT_EQ(run({kRotate, 0, 0, 2, 7, h(-3), 4}), 14u);
    EXPECT_EQ(c.rotation_started[at(0, 2)], 1);
    EXPECT_EQ(float{c.rotation_speed[at(0, 2)]}, 14.0f);
    EXPECT_EQ(float{c.rotation_acceleration[at(0, 2)]}, -6.0f);
    EXPECT_EQ(c.rotation_counter[at(0, 2)], 4);
}

// Channel 1's clearing reaches row 1 of the rotations and headings; channel 2's only its own.
TEST_F(ControllerTest, SetAndStopClearTheValuesMotionAndTheSameRowForTargetAndAngles) {
    run({kAttach, 0});
    const velm_cutscene_camera_controller c = controller(0);
    const auto arm = [&] {
        for (std::uint32_t i = 0; i < 15; ++i) {
            c.counter[i] = 5;
        }
        for (std::uint32_t i = 0; i < 6; ++i) {
            c.rotation_counter[i] = 5;
            c.heading_counter[i] = 5;
        }
    };
    arm();
    EXPECT_EQ(run({kSet, 0, 1, 2, 77}), 10u);
    EXPECT_EQ(float{c.value[at(1, 2)]}, 77.0f);
    EXPECT_EQ(c.counter[at(1, 2)], 0);
    EXPECT_EQ(c.rotation_counter[at(1, 2)], 0);
    EXPECT_EQ(c.heading_counter[at(1, 2)], 0);
    EXPECT_EQ(c.rotation_counter[at(1, 1)], 5);
    EXPECT_EQ(c.counter[at(2, 2)], 5);
    arm();
    EXPECT_EQ(run({kStop, 0, 2, 2}), 8u);
    EXPECT_EQ(c.counter[at(2, 2)], 0);
    EXPECT_EQ(float{c.value[at(2, 2)]}, 30.0f) << "stop keeps the value";
    for (std::uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c.rotation_counter[i], 5);
        EXPECT_EQ(c.heading_counter[i], 5);
    }
}

TEST_F(ControllerTest, MoveToArrivesAfterItsFramesAndZeroFramesStaysPut) {
    look(0, 0, 0, 0, 0, 50);
    EXPECT_EQ(run({kMoveTo, 0, 0, 0, 100, 4}), 12u);
    EXPECT_EQ(float{controller(0).speed[0]}, 25.0f);
    const std::vector<float> expected = {25.0f, 50.0f, 75.0f, 100.0f, 100.0f};
    for (const float x : expected) {
        step();
        EXPECT_EQ(float{controller(0).target_x}, x);
    }
    EXPECT_EQ(float{controller(0).speed[0]}, 0.0f);
    EXPECT_EQ(run({kMoveTo, 0, 0, 1, 100, 0}), 12u);
    step(2);
    EXPECT_EQ(float{controller(0).target_y}, 0.0f);
}

TEST_F(ControllerTest, AnAccelerationAloneSpeedsUpUntilTheCounterRunsOut) {
    look(0, 0, 0, 0, 0, 50);
    run({kMove, 0, 0, 0, 0, 2, 3});  // acceleration 1 a tick for 3 ticks
    const std::vector<float> expected = {1.0f, 3.0f, 6.0f, 6.0f};
    for (const float x : expected) {
        step();
        EXPECT_EQ(float{controller(0).target_x}, x);
    }
}

TEST_F(ControllerTest, ARotationTurnsOnOneTickFewerThanItsFrames) {
    struct Case {
        std::uint16_t frames;
        std::int32_t turns;
    };
    for (const Case c : {Case{1, 0}, Case{10, 9}, Case{2, 1}}) {
        SCOPED_TRACE(c.frames);
        call(velm_cutscene_reset);
        look(0, 0, 100, 0, 0, 0);
        run({kRotate, 0, 0, 1, 5, 0, c.frames});  // 10 degrees a tick about the vertical
        std::int32_t turns = 0;
        for (std::int32_t i = 0; i < 15; ++i) {
            const std::vector<float> before = values(0, 0);
            step();
            const std::vector<float> after = values(0, 0);
            turns += before != after ? 1 : 0;
            EXPECT_EQ(after[1], 0.0f) << "the height stays";
        }
        EXPECT_EQ(turns, c.turns);
        EXPECT_EQ(controller(0).rotation_started[at(0, 1)], 0);
    }
}

TEST_F(ControllerTest, ARotationStoredForAStateThatDoesNotTurnItExpires) {
    put_actor(3, 0.0f, 0.0f, 100.0f);
    run({kAttach, 0});
    run({kLookAtActor, 0, 3, 0, 0, 0, 0, 0, 0});
    run({kRotate, 0, 0, 1, 5, 0, 3});
    step(4);
    EXPECT_EQ(values(0, 0), (std::vector<float>{0.0f, 0.0f, 100.0f}));
    EXPECT_EQ(controller(0).rotation_counter[at(0, 1)], 0);
    EXPECT_EQ(float{controller(0).rotation_speed[at(0, 1)]}, 0.0f);
}

TEST_F(ControllerTest, TheAngleStepWrapsIntoAFullTurn) {
    run({kAttach, 0});
    run({kOrbit, 0, 0, 0, 0, 350, 10, 0, 300});
    run({kMove, 0, 1, 0, 40, 0, 5});  // 20 degrees a tick
    step();
    EXPECT_EQ(float{controller(0).value[at(1, 0)]}, 10.0f);
    EXPECT_EQ(float{camera(0).pitch}, 10.0f);
    EXPECT_EQ(float{camera(0).yaw}, 10.0f);
    EXPECT_EQ(float{camera(0).distance}, 300.0f);
}

TEST_F(ControllerTest, TheFollowStepKeepsTheLastTargetWhileItsActorIsFree) {
    put_actor(4, 7.0f, 8.0f, 9.0f);
    run({kAttach, 1});
    run({kOrbitActor, 1, 4, 0, 0, 0, 300, 1, 2, 3});
    run({kMove, 1, 4, 0, 2, 0, 10});  // the offset moves 1 a tick
    step();
    EXPECT_EQ(values(1, 0), (std::vector<float>{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(float{camera(1).target_x}, 2.0f);
    actor(4).in_use = 0;
    actor(4).value[0] = 70.0f;
    step();
    EXPECT_EQ(values(1, 0), (std::vector<float>{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(values(1, 4), (std::vector<float>{2.0f, 2.0f, 3.0f})) << "the offset waits too";
    EXPECT_EQ(float{camera(1).target_x}, 2.0f);
    EXPECT_EQ(float{camera(1).target_y}, 2.0f);
}

// The point's own yaw is 180 (toward -z); a heading that the override replaces with -2 or 0 moves
// it toward +z instead.
TEST_F(ControllerTest, TheHeadingOverridesFollowTheirOwnRules) {
    struct Case {
        std::uint16_t row;
        float override_angle;
        bool own;  // whether the point kept its own heading
    };
    const Case cases[] = {
        {1, -1.0f, true}, {1, -2.0f, false}, {1, 0.0f, false}, {0, -2.0f, true}, {0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.override_angle);
        call(velm_cutscene_reset);
        run({kAttach, 0});
        if (c.row == 1) {
            run({kLook, 0, 0, 0, 0, 0, 0, 100});  // the eye looks along -z at the target
        } else {
            run({kOrbit, 0, 0, 0, 0, 0, 180, 0, 100});
        }
        run({kHeadingMove, 0, c.row, 1, 4, 0, 0, 5});  // speed 1
        controller(0).heading_override[at(c.row, 1)] = c.override_angle;
        const std::uint32_t channel = c.row == 1 ? 2 : 0;
        const std::vector<float> before = values(0, channel);
        step();
        const std::vector<float> after = values(0, channel);
        EXPECT_EQ(after[2] < before[2], c.own);
        EXPECT_EQ(after[1], before[1]) << "no pitch heading runs";
    }
}

// A pitch of 30 (the override's 120 quarters) moves the point down by 2 sin 30 and along +z by
// 2 cos 30, the target's and the eye's alike; x stays.
TEST_F(ControllerTest, APitchHeadingMovesThePointDownAndAlongZ) {
    for (const std::uint16_t row : {std::uint16_t{0}, std::uint16_t{1}}) {
        SCOPED_TRACE(row);
        call(velm_cutscene_reset);
        look(10, 20, 30, 40, 50, 60);
        run({kHeadingMove, 0, row, 0, 8, 0, 120, 5});  // speed 2, pitch 30
        const std::uint32_t channel = row == 1 ? 2 : 0;
        const std::vector<float> before = values(0, channel);
        step();
        const float angle = static_cast<float>(30.0 * (std::numbers::pi / 180.0));
        const float sin_t = call().f12(angle).call(velm_sinf).f0();
        const float cos_t = call().f12(angle).call(velm_cosf).f0();
        EXPECT_EQ(values(0, channel),
                  (std::vector<float>{before[0], before[1] - 2.0f * sin_t, before[2] + 2.0f * cos_t}));
    }
}

TEST_F(ControllerTest, InsideASliceTheStepsTakeTheSlicesShareAndOnlyTheFirstSliceCounts) {
    look(0, 0, 0, 0, 0, 50);
    run({kMove, 0, 0, 0, 8, 4, 3});  // speed 4, acceleration 2
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_starts_source_tick.install([] { return false; });
    velm_native_slice_scale_float.install([](float v) { return v * 0.5f; });
    velm_native_slice_displacement.install([](float v, float a) { return v * 0.5f + a * 0.125f; });
    step();
    velm_native_in_continuous_slice.uninstall();
    velm_native_slice_starts_source_tick.uninstall();
    velm_native_slice_scale_float.uninstall();
    velm_native_slice_displacement.uninstall();
    EXPECT_EQ(controller(0).counter[0], 3) << "a slice that does not start its tick does not count";
    EXPECT_EQ(float{controller(0).speed[0]}, 5.0f) << "4 + half the acceleration";
    EXPECT_EQ(float{controller(0).target_x}, 2.75f) << "the displacement hook's 2.5 + 0.25";
}

TEST_F(ControllerTest, TheOrbitQueryAnswersForAttachedOrbitingControllersOnly) {
    run({kAttach, 0});
    run({kAttach, 1});
    run({kLook, 1, 0, 0, 0, 0, 0, 0});
    run({kAttach, 2});
    run({kState, 2, 2, 0, 0, 0, 0});
    struct Case {
        std::int32_t camera;
        std::int32_t orbits;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 0}, Case{-1, 0}}) {
        EXPECT_EQ(call(velm_cutscene_camera_orbits, {static_cast<std::uint32_t>(c.camera)}).s_v0(), c.orbits)
            << c.camera;
    }
}

}  // namespace cutscene_camera_test
