// Cutscene actor motion on a room of a flat floor at height 0: placing, channel motion with its
// timers, rotation speeds kept in a full turn, the heading motion, the jump that lands, ground
// following, the drawing offset, the grow and the blink. The module's scale constants are planted
// as 0.5 (channels), 2.0 (headings), 0.25 (grow) and 0.75 (scale targets); the placement scales
// per axis as 1, 2 and 3.
#include "game/section03/cutscene_actor_motion.h"
#include "../section00/trig_constants.h"
#include "cutscene_fixture.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section03/functions.h"
#include "game/section03/object_motion.h"
#include "player_room.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <vector>

namespace cutscene_actor_motion_test {

using namespace game::section03;
using section03_test::CutsceneTest;

std::uint16_t h(std::int32_t v) { return static_cast<std::uint16_t>(v); }

constexpr std::uint16_t kGroundFollow = 62, kPlace = 63, kPlaceAxis = 64, kMove = 65, kHeadingMove = 66;
constexpr std::uint16_t kMoveTo = 67, kJump = 68, kBlink = 69, kGrow = 70, kOffset = 72;
constexpr std::int32_t kActor = 5;
constexpr std::int32_t kTrack = 3;
constexpr std::uint32_t kWork = 0x80460000;
constexpr std::uint32_t kModel = 0x80470000;

class ActorMotionTest : public CutsceneTest {
protected:
    ActorMotionTest() {
        call(velm_cutscene_reset);
        finish_all_tracks();
        section00_test::plant_trig_constants(mem);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        mem.set_f64(kHeadingVelocityRadians, std::numbers::pi / 180.0);
        mem.set_f64(kPitchVelocityRadians, std::numbers::pi / 180.0);
        section03_test::build_room(mem, {section03_test::level_floor(-1000, -1000, 1000, 1000, 0.0f)});
        mem.set_f64(kActorPlaceRotationScale, 1.0);
        mem.set_f64(kActorPlaceScaleScale, 0.125);
        for (std::uint32_t j = 0; j < 3; ++j) {
            mem.set_f64(kActorAxisRotationScales + 8 * j, 1.0 + j);
            mem.set_f64(kActorAxisScaleScales + 8 * j, 1.0 + j);
        }
        mem.set_f64(kActorMoveScale, 0.5);
        mem.set_f64(kActorHeadingScale, 2.0);
        mem.set_f64(kActorScaleTargetScale, 0.75);
        mem.set_f64(kActorGrowScale, 0.25);
        mem.set_f64(kActorGrowFull, 0.999);
        const velm_object_record o = object();
        o.state = 1;
        o.work = kWork;
        o.part_handle(0) = kModel;
        actor().in_use = 1;
        actor().object = o.address();
    }

    velm_cutscene_actor actor(std::int32_t n = kActor) const {
        return velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(n)];
    }
    velm_object_record object() const { return velm_object_record{mem, object_record_address(300)}; }
    velm_object_work work() const { return {mem, kWork}; }
    game::section00::velm_model_instance model() const { return {mem, kModel}; }
    bool hidden() const { return (model().flags & game::section00::velm_model_instance::kHidden) != 0; }

    std::uint32_t run(const std::vector<std::uint16_t>& command) {
        const std::uint32_t stream = give_track(kTrack, command);
        call(velm_s3_801E3ECC, {track(kTrack).address()});
        return track(kTrack).stream - stream;
    }
    void step(std::int32_t frames = 1) {
        for (std::int32_t i = 0; i < frames; ++i) {
            call(velm_cutscene_actors_step);
        }
    }
    std::vector<float> values(std::uint32_t q) const {
        return {actor().value[3 * q], actor().value[3 * q + 1], actor().value[3 * q + 2]};
    }
};

TEST_F(ActorMotionTest, ThePlacementsSetTheirQuantityScaledAndStopIt) {
    actor().counter[4] = 9;
    actor().heading_counter[0] = 9;
    EXPECT_EQ(run({kPlace, kActor, 1, 10, 20, h(-30)}), 12u);
    EXPECT_EQ(values(1), (std::vector<float>{10.0f, 20.0f, -30.0f}));
    EXPECT_EQ(actor().counter[4], 0);
    EXPECT_EQ(actor().heading_counter[0], 9) << "only a position placement stops the headings";
    EXPECT_EQ(actor().owner, kTrack);
    EXPECT_EQ(run({kPlace, kActor, 2, 8, 16, 24}), 12u);
    EXPECT_EQ(values(2), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(run({kPlace, kActor, 0, 8, 16, 24}), 12u);
    EXPECT_EQ(values(0), (std::vector<float>{8.0f, 16.0f, 24.0f}));
    EXPECT_EQ(actor().heading_counter[0], 0);
    EXPECT_EQ(run({kPlaceAxis, kActor, 2, 2, 5}), 10u);
    EXPECT_EQ(float{actor().value[8]}, 15.0f) << "the z axis's own constant";
    EXPECT_EQ(run({kPlaceAxis, kActor, 1, 1, 5}), 10u);
    EXPECT_EQ(float{actor().value[4]}, 10.0f);
}

// Zero frames: the timer zeroes the speed before the step, so only the acceleration moves it.
TEST_F(ActorMotionTest, AMoveRunsItsFramesAtItsSpeedAndThenOnlyItsAccelerationMoves) {
    struct Case {
        std::uint16_t frames;
        std::vector<float> x;
    };
    for (const Case& c : {Case{0, {1.0f, 2.0f, 3.0f}}, Case{3, {6.0f, 13.0f, 21.0f, 22.0f}}}) {
        SCOPED_TRACE(c.frames);
        run({kPlace, kActor, 0, 0, 0, 0});
        EXPECT_EQ(run({kMove, kActor, 0, 0, 10, 2, c.frames}), 14u);
        for (const float x : c.x) {
            step();
            EXPECT_EQ(float{actor().value[0]}, x);
            EXPECT_EQ(float{object().x}, x);
        }
    }
}

TEST_F(ActorMotionTest, ARotationSpeedStaysInAFullTurn) {
    run({kMove, kActor, 1, 1, h(-20), 0, 5});
    step();
    EXPECT_EQ(float{actor().speed[4]}, 350.0f) << "-10 kept as 350";
    EXPECT_EQ(float{actor().value[4]}, 350.0f);
    step();
    EXPECT_EQ(float{actor().value[4]}, 340.0f) << "and turning the same way";
    EXPECT_EQ(float{object().rotation_y}, 340.0f);
}

TEST_F(ActorMotionTest, MoveToArrivesInItsFramesAndZeroFramesDoesNotJump) {
    run({kPlace, kActor, 0, 10, 0, 0});
    EXPECT_EQ(run({kMoveTo, kActor, 0, 0, 50, 4}), 12u);
    step(4);
    EXPECT_EQ(float{actor().value[0]}, 50.0f);
    step();
    EXPECT_EQ(float{actor().value[0]}, 50.0f);
    EXPECT_EQ(run({kMoveTo, kActor, 0, 1, 50, 0}), 12u);
    step();
    EXPECT_EQ(float{actor().value[1]}, 0.0f);
    EXPECT_EQ(run({kMoveTo, kActor, 2, 0, 4, 2}), 12u);
    EXPECT_EQ(float{actor().speed[6]}, 1.5f) << "a scale target 4 is 3, from 0 in 2 frames";
}

TEST_F(ActorMotionTest, AHeadingMoveRunsOneFrameFewerAndMinusOneFollowsTheYaw) {
    run({kPlace, kActor, 0, 0, 0, 0});
    run({kPlace, kActor, 1, 0, 0, 0});
    EXPECT_EQ(run({kHeadingMove, kActor, 0, 3, 0, 0, 3}), 14u);  // speed 6 along heading 0
    std::int32_t moves = 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        const float z = actor().value[2];
        step();
        moves += actor().value[2] > z ? 1 : 0;
    }
    EXPECT_EQ(moves, 2) << "3 frames move on 2";
    EXPECT_EQ(float{actor().value[0]}, 0.0f) << "heading 0 runs along z";
    EXPECT_EQ(float{work().speed}, 0.0f) << "the work block is left clear";
    run({kPlace, kActor, 0, 0, 0, 0});
    run({kPlace, kActor, 1, 0, 180, 0});
    run({kHeadingMove, kActor, 0, 3, 0, 0, 2});
    actor().heading_angle[0] = kActorOwnYaw;
    step();
    EXPECT_LT(float{actor().value[2]}, -5.0f) << "along the yaw of 180";
}

TEST_F(ActorMotionTest, AJumpRisesFallsAndLandsOnTheGround) {
    run({kPlace, kActor, 0, 0, 0, 0});
    EXPECT_EQ(run({kJump, kActor, 20, 5, 0, 10, 60}), 14u);
    EXPECT_EQ(actor().jumping, 1);
    EXPECT_EQ(float{work().velocity_y}, 0.0f) << "the actor keeps the jump, not the object";
    float top = 0.0f;
    std::int32_t frames = 0;
    while (actor().jumping != 0 && frames < 30) {
        step();
        top = std::max(top, float{actor().value[1]});
        ++frames;
    }
    EXPECT_LT(frames, 30);
    EXPECT_EQ(top, 30.0f) << "15 + 10 + 5";
    EXPECT_EQ(float{actor().value[1]}, 0.0f) << "on the floor";
    EXPECT_EQ(float{object().y}, 0.0f);
    EXPECT_EQ(actor().counter[1], 0);
    EXPECT_EQ(actor().ground_follow, 1);
}

TEST_F(ActorMotionTest, GroundFollowingKeepsTheActorOnTheFloorUnderItsOffset) {
    run({kPlace, kActor, 0, 4, 50, 4});
    run({kOffset, kActor, 1, 0, 7, 0});
    EXPECT_EQ(run({kGroundFollow, kActor, 1}), 6u);
    step();
    EXPECT_EQ(float{actor().value[1]}, 0.0f);
    EXPECT_EQ(float{object().y}, 7.0f);
}

TEST_F(ActorMotionTest, TheOffsetModesMoveThePositionByTheOldOrTheNewOffset) {
    run({kPlace, kActor, 0, 10, 20, 30});
    EXPECT_EQ(run({kOffset, kActor, 0, 1, 2, 3}), 12u);
    EXPECT_EQ(values(0), (std::vector<float>{9.0f, 18.0f, 27.0f}));
    step();
    EXPECT_EQ(float{object().x}, 10.0f) << "mode 0 with no old offset leaves the object where it was";
    EXPECT_EQ(run({kOffset, kActor, 1, 5, 5, 5}), 12u);
    EXPECT_EQ(values(0), (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_EQ(float{actor().offset[2]}, 5.0f);
}

TEST_F(ActorMotionTest, AGrowEndsAtFullSizeAndOneBelowItStaysApplied) {
    EXPECT_EQ(run({kGrow, kActor, 2, 4, 2}), 10u);  // 0.5 to 1.0 in 2 frames
    EXPECT_EQ(float{actor().grow_step}, 0.25f);
    step();
    EXPECT_EQ(float{model().opacity}, 0.75f);
    EXPECT_EQ(float{actor().grow_scale}, 0.75f);
    step();
    EXPECT_EQ(float{model().opacity}, 1.0f);
    EXPECT_EQ(float{actor().grow_scale}, kNoGrow);
    run({kGrow, kActor, 1, 2, 1});  // 0.25 to 0.5
    step(3);
    EXPECT_EQ(float{actor().grow_scale}, 0.5f);
    model().opacity = 9.0f;
    step();
    EXPECT_EQ(float{model().opacity}, 0.5f) << "applied every frame";
}

TEST_F(ActorMotionTest, ABlinkTogglesEachPeriodAndLeavesItsLastMode) {
    EXPECT_EQ(run({kBlink, kActor, 1, 0, 1, 1}), 12u);
    std::vector<bool> seen;
    for (std::int32_t i = 0; i < 7; ++i) {
        step();
        seen.push_back(hidden());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, false, false}));
    EXPECT_EQ(actor().blink_running, 0);
    EXPECT_EQ(run({kBlink, kActor, 0, 1}), 8u);
    step();
    EXPECT_TRUE(hidden());
    step();
    EXPECT_TRUE(hidden()) << "hidden until another command shows it";
    run({kBlink, kActor, 0, 2});
    step();
    const bool first = hidden();
    step();
    EXPECT_NE(hidden(), first) << "mode 2 toggles every frame";
}

TEST_F(ActorMotionTest, InsideASliceOnlyTheFirstSliceCountsAndTheDisplacementHookMoves) {
    run({kPlace, kActor, 0, 0, 0, 0});
    run({kMove, kActor, 0, 0, 10, 2, 3});
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_starts_source_tick.install([] { return false; });
    velm_native_slice_scale_float.install([](float v) { return v * 0.5f; });
    velm_native_cutscene_actor_displacement.install(
        [](std::uint32_t, std::uint32_t, std::uint32_t axis, float speed, float) { return axis == 0 ? speed : 0.0f; });
    step();
    velm_native_in_continuous_slice.uninstall();
    velm_native_slice_starts_source_tick.uninstall();
    velm_native_slice_scale_float.uninstall();
    velm_native_cutscene_actor_displacement.uninstall();
    EXPECT_EQ(actor().counter[0], 3);
    EXPECT_EQ(float{actor().value[0]}, 5.5f) << "5 + half the acceleration";
}

TEST_F(ActorMotionTest, AMotionCommandOnAFreeActorOrAnAxisOutOfRangeChangesNothing) {
    actor(9).in_use = 0;
    const std::vector<std::vector<std::uint16_t>> commands = {
        {kPlace, 9, 0, 1, 2, 3},           {kMove, 9, 0, 0, 1, 1, 1},    {kMove, kActor, 3, 0, 1, 1, 1},
        {kMove, kActor, 0, 3, 1, 1, 1},    {kPlace, kActor, 3, 1, 2, 3}, {kHeadingMove, kActor, 2, 1, 1, 1, 1},
        {kMoveTo, kActor, h(-1), 0, 1, 1}, {kJump, 60, 1, 1, 1, 1, 1},   {kGrow, h(-1), 1, 1, 1},
        {kBlink, 9, 1, 1, 1, 1},           {kOffset, 9, 0, 1, 1, 1},     {kGroundFollow, 60, 1},
    };
    std::vector<std::uint8_t> before;
    for (std::uint32_t i = 0; i < velm_cutscene_actor::kSize * kCutsceneActorCount; ++i) {
        before.push_back(mem.u8(kCutsceneActors + i));
    }
    for (const auto& command : commands) {
        EXPECT_EQ(run(command), 2u * static_cast<std::uint32_t>(command.size())) << command[0];
    }
    for (std::uint32_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(mem.u8(kCutsceneActors + i), before[i]) << "byte " << i;
    }
}

}  // namespace cutscene_actor_motion_test
