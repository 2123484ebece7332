// The camera moves, the life rows and the pass over the flying objects, under the lockstep
// stand-in for the recorder: what they leave in guest RAM, bit for bit, and what they report.
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section28/actor_shadows.h"
#include "game/section28/camera_moves.h"
#include "game/section28/object_pass.h"
#include "game/section28/pending.h"
#include "game/section28/scene_setup.h"
#include "runtime/native_hooks/simulation_time.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace moves_test {

using namespace section28_test;
using test_support::MinigameHookEvent;
namespace s0 = game::section00;
namespace fn = game::section28::fn;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class RecordedMoves : public Section28Test {
protected:
    RecordedMoves() { lockstep.expect_routines(velm_section28_definition(), recorded_routines()); }
    void run(const std::function<void()>& path) { test_support::run_as_caller(lockstep, ctx, path); }
    // The stores that carry a tag: address and tag.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tagged() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const MinigameHookEvent& e : lockstep.events()) {
            if (e.kind == MinigameHookEvent::instruction && e.tag != 0) {
                out.emplace_back(e.address, e.tag);
            }
        }
        return out;
    }
    std::uint32_t camera(std::uint32_t offset) const { return mem.u32(s28::kCamera + offset); }

    test_support::MinigameLockstep lockstep;
};

using Tagged = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST_F(RecordedMoves, TheIntroSweepEndsOverTheArenaAfterThirtyTicks) {
    call(velm_s28_camera_setup, {0});
    for (int t = 0; t < 30; ++t) {
        run([&] { call(velm_s28_camera_intro_step, {s28::kCamera}); });
    }
    EXPECT_EQ(camera(0x00), bits(0.0f));
    EXPECT_EQ(camera(0x04), bits(400.0f));
    EXPECT_EQ(camera(0x08), bits(390.0f));
    EXPECT_EQ(camera(0x18), bits(51.0f));
    EXPECT_EQ(camera(0x1C), bits(0.0f)) << "315 + 30 x 1.5 wraps to 0";
    EXPECT_EQ(tagged(), (Tagged{{0x801C7678, 1}, {0x801C768C, 2}, {0x801C7694, 1}, {0x801C7698, 2}}));
}

struct StepCase {
    const char* name;
    float share;  // of the slice; 1 outside one
    std::array<std::uint32_t, 10> expected;
};

// Worked out in single precision by a script: value + delta, and value + delta x 0.25.
const std::array<float, 10> kStartValues{-300.0f, 100.0f, 390.0f, 12.5f, -7.25f, 44.0f, 6.0f, 315.0f, 0.0f, 480.0f};
const std::array<float, 10> kDeltas{7.5f, 0.3f, -2.75f, 1.1f, 0.0625f, -9.5f, -0.3f, -0.975f, 0.2f, -1.5f};
const StepCase kStepCases[] = {
    {"WholeTick",
     1.0f,
     {0xc3924000, 0x42c8999a, 0x43c1a000, 0x4159999a, 0xc0e60000, 0x420a0000, 0x40b66666, 0x439d0333, 0x3e4ccccd,
      0x43ef4000}},
    {"QuarterSlice",
     0.25f,
     {0xc3951000, 0x42c82666, 0x43c2a800, 0x414c6666, 0xc0e78000, 0x42268000, 0x40bd999a, 0x439d60cd, 0x3d4ccccd,
      0x43efd000}},
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.name; }

class CameraStep : public RecordedMoves, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CameraStep, AddsEachValuesShareOfItsDelta) {
    const StepCase& c = GetParam();
    static float share;
    share = c.share;
    if (c.share != 1.0f) {
        velm_native_slice_scale_float.install([](float amount) { return amount * share; });
    }
    for (std::uint32_t i = 0; i < 10; ++i) {
        mem.set_f32(s28::kCamera + s28::kCameraValueOffsets[i], kStartValues[i]);
        mem.set_f32(s28::kCameraMoveDelta + 4 * i, kDeltas[i]);
    }
    mem.set_u32(s28::kCamera + 0x24, 0x0BADF00D);
    run([&] { call(velm_s28_camera_step, {s28::kCamera}); });
    for (std::uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(camera(s28::kCameraValueOffsets[i]), c.expected[i]) << i;
    }
    EXPECT_EQ(camera(0x24), 0x0BADF00Du);
    EXPECT_EQ(tagged(), (Tagged{{0x801C79A4, 1},
                                {0x801C79B8, 1},
                                {0x801C79CC, 1},
                                {0x801C79E0, 1},
                                {0x801C79F4, 1},
                                {0x801C7A08, 1},
                                {0x801C7A1C, 1},
                                {0x801C7A30, 1},
                                {0x801C7A44, 1},
                                {0x801C7A5C, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraStep, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// A move of 40 steps of -39/40 to a winner's yaw is never wrapped into [0, 360): in single
// precision its sum ends at -38.999996 (0xC21BFFFF).
TEST_F(RecordedMoves, AMoveToANegativeYawStaysNegative) {
    mem.set_f32(s28::kCamera + 0x1C, 0.0f);
    mem.set_f32(s28::kCameraMoveDelta + 4 * 7, -0.975f);
    for (int step = 0; step < 40; ++step) {
        call(velm_s28_camera_step, {s28::kCamera});
    }
    EXPECT_EQ(camera(0x1C), 0xC21BFFFFu);
}

TEST_F(RecordedMoves, TheLifeRowShowsTheHitPointsAsHalfIcons) {
    struct Case {
        std::int16_t hit_points;
        std::array<std::int8_t, 8> row;
    };
    const Case cases[] = {{6, {0, 1, 0, 1, 0, 1, -1, -1}},  {4, {0, 1, 0, 1, 2, 3, -1, -1}},
                          {1, {0, 3, 2, 3, 2, 3, -1, -1}},  {0, {2, 3, 2, 3, 2, 3, -1, -1}},
                          {-3, {2, 3, 2, 3, 2, 3, -1, -1}}, {7, {0, 1, 0, 1, 0, 1, 0, -1}},
                          {100, {0, 1, 0, 1, 0, 1, 0, 1}}};
    mem.set_s32(actor_record(2) + 0x94, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit_points);
        for (std::uint32_t e = 0; e < 24; ++e) {
            mem.set_s8(s28::kLifeRows + 8 + e, 9);
        }
        work(2).hit_points = c.hit_points;
        run([&] { call(velm_s28_life_rows_update, {2}); });
        for (std::uint32_t e = 0; e < 8; ++e) {
            EXPECT_EQ(mem.s8(s28::kLifeRows + 16 + e), c.row[e]) << e;
        }
        EXPECT_EQ(mem.s8(s28::kLifeRows + 15), 9) << "player 1's row";
        EXPECT_EQ(mem.s8(s28::kLifeRows + 24), 9) << "player 3's row";
    }
    // An actor whose record is free keeps its last row.
    mem.set_s32(actor_record(2) + 0x94, 0);
    mem.set_s8(s28::kLifeRows + 16, 9);
    work(2).hit_points = 2;
    run([&] { call(velm_s28_life_rows_update, {2}); });
    EXPECT_EQ(mem.s8(s28::kLifeRows + 16), 9);
}

TEST_F(RecordedMoves, AShadowFollowsItsActorOnTheGround) {
    const std::uint32_t actor = actor_record(3);
    const std::uint32_t shadow = actor_record(68);
    mem.set_f32(actor + 0x00, -120.5f);
    mem.set_f32(actor + 0x04, 60.0f);
    mem.set_f32(actor + 0x08, 210.25f);
    mem.set_f32(actor + 0x14, 33.5f);
    mem.set_f32(shadow + 0x04, 5.0f);
    mem.set_f32(shadow + 0x18, 1.3f);
    // Inactive, the shadow stays where it was.
    run([&] { call(velm_s28_actor_shadow_update, {3}); });
    EXPECT_EQ(mem.f32(shadow + 0x00), 0.0f);
    mem.set_s32(shadow + 0x94, 1);
    run([&] { call(velm_s28_actor_shadow_update, {0xFFFF0003}); });
    EXPECT_EQ(mem.f32(shadow + 0x00), -120.5f);
    EXPECT_EQ(mem.f32(shadow + 0x08), 210.25f);
    EXPECT_EQ(mem.f32(shadow + 0x14), 33.5f);
    EXPECT_EQ(mem.f32(shadow + 0x04), 5.0f) << "its own height";
    EXPECT_EQ(mem.f32(shadow + 0x18), 1.3f);
    EXPECT_EQ(tagged(), (Tagged{{0x801C75C4, 3}, {0x801C75D0, 3}, {0x801C75D4, 2}}));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls_seen;
    for (const MinigameHookEvent& e : lockstep.events()) {
        if (e.kind == MinigameHookEvent::call) {
            calls_seen.emplace_back(e.address, e.flag);
        }
    }
    EXPECT_EQ(calls_seen, (Tagged{{0x801C73C0, 1}, {0x801C73EC, 1}, {0x801C7418, 1}}));
}

struct PlanCase {
    const char* name;
    std::int32_t phase;
    std::array<std::int16_t, 4> ranks;
    std::array<std::uint32_t, 10> target;
    std::array<std::uint32_t, 10> delta;
};

// Worked out in single precision by a script: (target - start) / 40 from the start values below.
const std::array<float, 10> kPlanStart{-12.5f, 33.0f, 7.25f, -101.0f, 64.5f, 250.0f, 3.5f, 300.0f, 2.0f, 470.0f};
const PlanCase kPlanCases[] = {
    {"Finish",
     3,
     {0, 0, 0, 0},
     {0x00000000, 0x42DC0000, 0x42C80000, 0x00000000, 0x42880000, 0x44108000, 0xC0C00000, 0x00000000, 0x00000000,
      0x43F00000},
     {0x3EA00000, 0x3FF66666, 0x40146666, 0x4021999A, 0x3DB33333, 0x41033333, 0xBE733333, 0xC0F00000, 0xBD4CCCCD,
      0x3E800000}},
    {"WinnerZeroMirrorsBaseA",
     4,
     {0, 1, 0, 3},
     {0xC3570000, 0x42F00000, 0xC36B0000, 0x42AC999A, 0x42AD0000, 0x43090000, 0xC0800000, 0x421C0000, 0x00000000,
      0x43F00000},
     {0xC0A20000, 0x400B3333, 0xC0C1CCCD, 0x4095D70A, 0x3F0CCCCD, 0xC034CCCD, 0xBE400000, 0xC0D0CCCD, 0xBD4CCCCD,
      0x3E800000}},
    {"WinnerOneTakesBaseA",
     4,
     {2, 0, 1, 3},
     {0x43570000, 0x42F00000, 0xC36B0000, 0xC2AC999A, 0x42AD0000, 0x43090000, 0xC0800000, 0xC21C0000, 0x00000000,
      0x43F00000},
     {0x40B60000, 0x400B3333, 0xC0C1CCCD, 0x3EBC28F3, 0x3F0CCCCD, 0xC034CCCD, 0xBE400000, 0xC107999A, 0xBD4CCCCD,
      0x3E800000}},
    {"WinnerTwoMirrorsBaseB",
     4,
     {1, 2, 0, 0},
     {0xC3340000, 0x42A00000, 0x43020000, 0x42100000, 0x430E0000, 0x440A8000, 0x40F00000, 0x41D80000, 0x00000000,
      0x43F00000},
     {0xC0860000, 0x3F966666, 0x40446666, 0x405B3333, 0x3FF80000, 0x40F33333, 0x3DCCCCCD, 0xC0DA6666, 0xBD4CCCCD,
      0x3E800000}},
    {"WinnerThreeTakesBaseB",
     4,
     {1, 2, 3, 0},
     {0x43340000, 0x42A00000, 0x43020000, 0xC2100000, 0x430E0000, 0x440A8000, 0x40F00000, 0xC1D80000, 0x00000000,
      0x43F00000},
     {0x409A0000, 0x3F966666, 0x40446666, 0x3FD00000, 0x3FF80000, 0x40F33333, 0x3DCCCCCD, 0xC102CCCD, 0xBD4CCCCD,
      0x3E800000}},
    {"NoWinnerTakesBaseB",
     4,
     {4, 4, 4, 4},
     {0x43340000, 0x42A00000, 0x43020000, 0xC2100000, 0x430E0000, 0x440A8000, 0x40F00000, 0xC1D80000, 0x00000000,
      0x43F00000},
     {0x409A0000, 0x3F966666, 0x40446666, 0x3FD00000, 0x3FF80000, 0x40F33333, 0x3DCCCCCD, 0xC102CCCD, 0xBD4CCCCD,
      0x3E800000}},
};

std::ostream& operator<<(std::ostream& out, const PlanCase& c) { return out << c.name; }

class CameraPlan : public RecordedMoves, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(CameraPlan, AimsAtItsViewFromTheCamerasValuesOverFortySteps) {
    const PlanCase& c = GetParam();
    mem.set_s32(s28::kPhase, c.phase);
    for (std::uint32_t p = 0; p < 4; ++p) {
        player(p).result_rank = c.ranks[p];
    }
    for (std::uint32_t i = 0; i < 10; ++i) {
        mem.set_f32(s28::kCamera + s28::kCameraValueOffsets[i], kPlanStart[i]);
    }
    run([&] { call(velm_s28_camera_plan, {s28::kCamera, 40}); });
    for (std::uint32_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mem.u32(s28::kCameraMoveStart + 4 * i), bits(kPlanStart[i]));
        EXPECT_EQ(mem.u32(s28::kCameraMoveTarget + 4 * i), c.target[i]);
        EXPECT_EQ(mem.u32(s28::kCameraMoveDelta + 4 * i), c.delta[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraPlan, ::testing::ValuesIn(kPlanCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

class FlyingObjects : public RecordedMoves {
protected:
    static constexpr std::uint32_t kFlyingWork = 0x80450000;
    static constexpr std::uint32_t kFlyingModels = 0x80460000;
    FlyingObjects() {
        // The kinds' routines stand in, so the pass alone is under test.
        stand_ins({fn::velm_s28_bomb_update, fn::velm_s28_blast_update, fn::velm_s28_bomb_shadow_update});
        mem.set_u32(s28::kKindRoutines + 0, fn::velm_s28_bomb_update);
        mem.set_u32(s28::kKindRoutines + 4, fn::velm_s28_blast_update);
        mem.set_u32(s28::kKindRoutines + 8, fn::velm_s28_bomb_shadow_update);
        // Behind the table lie the portrait places, no routine.
        mem.set_u32(s28::kKindRoutines + 12, 0x00A000B0);
    }
    static std::uint32_t record(std::uint32_t k) { return s0::objects::kArray + 204 * k; }
    void make_flying(std::uint32_t k, std::int16_t kind) const {
        mem.set_s32(record(k) + 0x94, 1);
        mem.set_u32(record(k) + 0x98, kFlyingWork + 0x100 * k);
        mem.set_s16(kFlyingWork + 0x100 * k + 0x20, kind);
        // A model with no animation in part slot 0, for the animation step.
        mem.set_u32(record(k) + 0x74, kFlyingModels + 0x100 * k);
    }
    // The kind routines the pass called: record and work block.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kind_calls() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const test_support::RecordedCall& c : calls.calls()) {
            out.emplace_back(c.address, c.args[0]);
        }
        return out;
    }
    std::size_t animation_steps() const {
        std::size_t n = 0;
        for (const MinigameHookEvent& e : lockstep.events()) {
            n += e.kind == MinigameHookEvent::call && e.address == s0::fn::velm_object_part_advance_anim ? 1 : 0;
        }
        return n;
    }
};

TEST_F(FlyingObjects, EachLiveObjectRunsItsKindsRoutineBracketedByTheNestedCallHook) {
    make_flying(10, 0);
    make_flying(23, 2);
    make_flying(31, 3);   // past the table: passed over
    make_flying(40, -1);  // likewise
    make_flying(59, 1);
    run([&] { call(velm_s28_object_pass); });
    using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(kind_calls(), (Calls{{fn::velm_s28_bomb_update, record(10)},
                                   {fn::velm_s28_bomb_shadow_update, record(23)},
                                   {fn::velm_s28_blast_update, record(59)}}));
    for (const test_support::RecordedCall& c : calls.calls()) {
        EXPECT_EQ(c.args[1], mem.u32(c.args[0] + 0x98)) << "a1 is the work block";
    }
    std::vector<std::uint32_t> nested;
    for (const MinigameHookEvent& e : lockstep.events()) {
        if (e.kind == MinigameHookEvent::nested_call) {
            nested.push_back(e.flag);
        }
        EXPECT_FALSE(e.kind == MinigameHookEvent::call && e.address == fn::velm_s28_bomb_update);
    }
    EXPECT_EQ(nested, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(animation_steps(), 3u);
}

TEST_F(FlyingObjects, AFreedRecordStepsNoAnimationAndATakenHigherOneRunsInThePass) {
    // The bomb at 12 lands: its record goes back and a blast takes record 40 (and one takes 11,
    // behind the pass, which runs from the next tick on).
    make_flying(12, 0);
    stand_in(fn::velm_s28_bomb_update, [this](std::uint8_t*, guest_context*) {
        mem.set_s32(record(12) + 0x94, 0);
        make_flying(40, 1);
        make_flying(11, 1);
    });
    run([&] { call(velm_s28_object_pass); });
    using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(kind_calls(), (Calls{{fn::velm_s28_bomb_update, record(12)}, {fn::velm_s28_blast_update, record(40)}}));
    EXPECT_EQ(animation_steps(), 1u) << "only the blast at 40";
}

}  // namespace moves_test
