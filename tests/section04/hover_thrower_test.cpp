// Kind 342, the hovering thrower, run tick by tick through its behaviour routine; its throw's
// animation-frame test, and the attack's jump table.
#include "game/section04/hover_thrower.h"
#include "enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section03/object_creation.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include <unistd.h>

namespace hover_thrower_test {

using section04_test::EnemyWorldTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021EC7C;
constexpr std::uint32_t kModel = 0x80612000;
constexpr std::uint32_t kShot = 0x804B4000;
constexpr std::uint64_t kThrowSite = 0x48021E794;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// What the native hooks were handed and what they answer, reset by the fixture.
struct Native {
    bool in_slice = false;
    bool evaluating = false;
    bool native_frame = false;
    bool reached = false;
    std::vector<std::uint32_t> latched;
    std::vector<std::uint64_t> slice_tests;
    std::vector<std::uint64_t> enemy_tests;
    std::vector<std::array<float, 2>> tested_times;
};
Native g_native;

class ThrowerTest : public EnemyWorldTest {
protected:
    ThrowerTest() {
        g_native = Native{};
        mem.set_f64(game::section04::kThrowerBobFactor, 0.5);
        mem.set_f64(game::section04::kThrowerSettleFactor, 0.25);
        // Five cases inside the overlay's code.
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(game::section04::kThrowerStepJumps + 4 * i, 0x8021E700 + 0x40 * i);
        }
        stand_ins({fn3::velm_object_group_join, fn0::velm_object_set_rotation_axis_order});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) { c->r[2] = created; });
        object.part_handle(0) = kModel;
        object.rotation_y = 0.0f;
        object.x = 100.0f;
        object.y = 50.0f;
        object.z = -30.0f;
    }
    void tick() { call().call_at(kBehaviour); }
    void attack(std::int16_t step) {
        object.state = 2;
        work.first_call = 1;
        work.counter[0] = step;
    }
    void set_time(float t) const { game::section00::velm_model_instance{mem, kModel}.time = t; }
    void install_frame_hooks() const {
        velm_native_in_continuous_slice.install([] { return g_native.in_slice; });
        velm_native_enemy_evaluation_active.install([] { return g_native.evaluating; });
        velm_native_model_has_native_frame.install([](std::uint8_t*, std::uint32_t) { return g_native.native_frame; });
        velm_native_enemy_latch_model.install(
            [](std::uint8_t*, std::uint32_t model) { g_native.latched.push_back(model); });
        velm_native_animation_frame_reached.install(
            [](std::uint8_t*, std::uint32_t model, float time, float target, std::uint64_t site) {
                EXPECT_EQ(model, kModel);
                g_native.slice_tests.push_back(site);
                g_native.tested_times.push_back({time, target});
                return g_native.reached;
            });
        velm_native_enemy_animation_frame_reached.install(
            [](std::uint8_t*, std::uint32_t model, float time, float target, std::uint64_t site) {
                EXPECT_EQ(model, kModel);
                g_native.enemy_tests.push_back(site);
                g_native.tested_times.push_back({time, target});
                return g_native.reached;
            });
    }

    float player_angle = 0.0f;
    std::uint32_t created = kShot;
};

TEST_F(ThrowerTest, AsleepItBobsOnItsOwnFactorAndWakesWithin600) {
    work.first_call = 0;
    sine = 0.5f;
    ground = 20.0f;
    player_distance = 600.0f;
    tick();
    EXPECT_EQ(sine_arguments, std::vector<float>{5.0f});
    EXPECT_EQ(object.y, 35.0f);
    EXPECT_EQ(work.counter[2], 0);
    player_distance = 599.0f;
    tick();
    EXPECT_EQ(work.counter[2], 1);
    object.y = 60.0f;
    tick();
    // 60 + (20 - 60) * 0.25
    EXPECT_EQ(object.y, 50.0f);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(section04_test::g_world_equation_sites, (std::vector<std::uint32_t>{0x8021E584, 0x8021E584, 0x8021E624}));
}

struct AimCase {
    float turned;
    float player;
    std::int16_t step;
};

class ThrowerAimTest : public ThrowerTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(ThrowerAimTest, ThrowsOnlyWithThePlayerWithin30DegreesOfItsHeading) {
    turned = GetParam().turned;
    player_angle = GetParam().player;
    attack(0);
    tick();
    EXPECT_EQ(work.counter[0], GetParam().step);
    EXPECT_EQ(animations_started().size(), GetParam().step == 1 ? 1u : 0u);
}

// The player's angle from the heading: 30 and 330 exactly are ahead, 31 and 329 are not.
INSTANTIATE_TEST_SUITE_P(RelativeAngles, ThrowerAimTest,
                         ::testing::Values(AimCase{100.0f, 70.0f, 1}, AimCase{100.0f, 69.0f, 0},
                                           AimCase{40.0f, 70.0f, 1}, AimCase{40.0f, 71.0f, 0},
                                           AimCase{10.0f, 10.0f, 1}));

struct FrameCase {
    bool in_slice, evaluating, native_frame, reached;
    float time;
    bool thrown;
    int slice_tests, enemy_tests;
};

class ThrowerFrameTest : public ThrowerTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ThrowerFrameTest, ThrowsAtFrame18AsTheTestThatAppliesReportsIt) {
    const FrameCase& c = GetParam();
    install_frame_hooks();
    g_native.in_slice = c.in_slice;
    g_native.evaluating = c.evaluating;
    g_native.native_frame = c.native_frame;
    g_native.reached = c.reached;
    set_time(c.time);
    attack(1);
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), c.thrown ? 1u : 0u);
    EXPECT_EQ(g_native.slice_tests, std::vector<std::uint64_t>(c.slice_tests, kThrowSite));
    EXPECT_EQ(g_native.enemy_tests, std::vector<std::uint64_t>(c.enemy_tests, kThrowSite));
    if (c.slice_tests + c.enemy_tests > 0) {
        EXPECT_EQ(g_native.tested_times.at(0), (std::array<float, 2>{c.time, 18.0f}));
    }
    ASSERT_FALSE(g_native.latched.empty());
    EXPECT_EQ(g_native.latched.back(), kModel);
}

INSTANTIATE_TEST_SUITE_P(Tests, ThrowerFrameTest,
                         ::testing::Values(FrameCase{false, false, false, false, 18.0f, true, 0, 0},
                                           FrameCase{false, false, false, true, 17.5f, false, 0, 0},
                                           FrameCase{false, false, false, false, 18.5f, false, 0, 0},
                                           FrameCase{true, false, false, true, 17.5f, true, 1, 0},
                                           FrameCase{true, true, true, false, 18.0f, false, 1, 0},
                                           FrameCase{false, true, false, true, 16.0f, true, 0, 1},
                                           FrameCase{false, false, true, false, 18.0f, false, 0, 1}));

TEST_F(ThrowerTest, TheProjectileLeavesFromItsHandJoinedToItsGroup) {
    // The hand's point: the turn by the yaw about the vertical axis, times the move to the position,
    // applied to (-24, 130, 120); the transform answers with a point of its own.
    stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
    stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t*, guest_context* c) {
        const GuestArgs args{rdram, c};
        mem.set_f32(args.u32(4), 7.5f);
        mem.set_f32(args.u32(5), 8.5f);
        mem.set_f32(args.u32(6), 9.5f);
    });
    object.rotation_y = 75.0f;
    set_time(18.0f);
    attack(1);
    tick();
    const auto rotate = calls_to(fn0::velm_mtxf_rotate_axis).at(0).args;
    const auto translate = calls_to(fn0::velm_mtxf_translate).at(0).args;
    const auto multiply = calls_to(fn0::velm_mtxf_multiply).at(0).args;
    const auto transform = calls_to(fn0::velm_mtxf_transform_point).at(0).args;
    EXPECT_EQ((std::array<std::uint32_t, 3>{rotate[1], rotate[2], rotate[3]}),
              (std::array<std::uint32_t, 3>{bits(75.0f), bits(0.0f), bits(1.0f)}));
    EXPECT_EQ((std::array<std::uint32_t, 3>{translate[1], translate[2], translate[3]}),
              (std::array<std::uint32_t, 3>{bits(100.0f), bits(50.0f), bits(-30.0f)}));
    EXPECT_EQ((std::array<std::uint32_t, 2>{multiply[0], multiply[1]}),
              (std::array<std::uint32_t, 2>{rotate[0], translate[0]}));
    EXPECT_EQ(transform, (std::array<std::uint32_t, 4>{multiply[2], bits(-24.0f), bits(130.0f), bits(120.0f)}));
    const auto made = calls_to(fn3::velm_object_create_group);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.at(0).args, (std::array<std::uint32_t, 4>{0x80224474, bits(7.5f), bits(8.5f), bits(9.5f)}));
    EXPECT_EQ(calls_to(fn3::velm_object_group_join).at(0).args[0], object.address());
    EXPECT_EQ(calls_to(fn3::velm_object_group_join).at(0).args[1], kShot);
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).at(0).args,
              (std::array<std::uint32_t, 4>{kShot, 2, 0, 1}));
    EXPECT_EQ(work.counter[0], 1);
    ended = 1;
    tick();
    EXPECT_EQ(work.counter[0], 2);
}

TEST_F(ThrowerTest, AProjectileThatWasNotCreatedIsNotJoined) {
    created = 0;
    set_time(18.0f);
    attack(1);
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), 1u);
    EXPECT_TRUE(calls_to(fn3::velm_object_group_join).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_set_rotation_axis_order).empty());
}

TEST_F(ThrowerTest, PausesFifteenTicksThenAimsAgainOrClosesInBeyond720) {
    attack(2);
    player_distance = 720.0f;
    for (int t = 1; t < 15; ++t) {
        tick();
        ASSERT_EQ(work.counter[0], 2) << "tick " << t;
    }
    tick();
    EXPECT_EQ(work.counter[0], 3);
    EXPECT_EQ(work.counter[2], 0);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{1});

    attack(2);
    player_distance = 719.0f;
    work.counter[2] = 14;
    tick();
    EXPECT_EQ(work.counter[0], 0);
}

TEST_F(ThrowerTest, ApproachingItAimsAnewOnceThePlayerIsWithin600) {
    attack(3);
    turned = 33.0f;
    player_distance = 650.0f;
    tick();
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.heading, 33.0f);
    EXPECT_EQ(work.first_call, 1);
    player_distance = 599.0f;
    tick();
    EXPECT_EQ(work.first_call, 0);
    tick();  // the set-up of a new attack
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.speed, 0.0f);
}

TEST_F(ThrowerTest, APushDuringTheApproachSlowsItByTwoAndLeavesItGivingUpBeyond600) {
    attack(3);
    turned = 15.0f;
    player_distance = 650.0f;
    tick();
    contact = 1;
    reversed = 200.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.heading, 200.0f);
    for (float expected : {8.0f, 6.0f, 4.0f, 2.0f, 0.0f}) {
        tick();
        EXPECT_EQ(work.speed, expected);
        EXPECT_EQ(work.counter[0], 3);
    }
    tick();
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 15.0f);
    EXPECT_EQ(work.counter[0], 4);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{2});
    EXPECT_EQ(section04_test::g_world_equation_sites, std::vector<std::uint32_t>(5, 0x8021E970));
}

TEST_F(ThrowerTest, GivingUpItSlowsAndSleepsWhenItsAnimationEnds) {
    attack(4);
    work.speed = 3.0f;
    tick();
    EXPECT_EQ(work.speed, 1.0f);
    tick();
    EXPECT_EQ(work.speed, -1.0f);
    tick();
    EXPECT_EQ(work.speed, -1.0f);
    ended = 1;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(section04_test::g_world_equation_sites, std::vector<std::uint32_t>(2, 0x8021EA44));
}

TEST_F(ThrowerTest, AStepOutsideTheTableOnlyRunsTheTail) {
    for (std::int16_t step : {-1, 5, 300}) {
        const std::size_t before = calls.calls().size();
        attack(step);
        tick();
        EXPECT_EQ(work.counter[0], step);
        EXPECT_EQ(calls.calls().at(before).address, fn0::velm_object_part_set_anim_hold) << "step " << step;
    }
}

using ThrowerDeathTest = ThrowerTest;

TEST_F(ThrowerDeathTest, AWordOutsideTheOverlaysCodeEndsTheProgramWithTheRoutinesName) {
    // The code's first and last words are cases; the word at the code's end is the data after it.
    for (const std::uint32_t word : {game::section04::kRamAddress, game::section04::kCodeEnd - 4}) {
        SCOPED_TRACE(word);
        mem.set_u32(game::section04::kThrowerStepJumps + 8, word);
        attack(2);
        work.counter[2] = 0;
        tick();
        EXPECT_EQ(work.counter[2], 1) << "the pause ran";
    }
    for (const std::uint32_t word :
         {0x80300000u, game::section04::kCodeEnd, game::section04::kRamAddress - 4, game::section04::kRamAddress + 2}) {
        SCOPED_TRACE(word);
        mem.set_u32(game::section04::kThrowerStepJumps + 8, word);
        attack(2);
        EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tick()), ::testing::ExitedWithCode(1),
                    "Switch-case out of bounds in velm_s4_demo_8021E644 at 0x8021E644 for jump table at 0x80224650");
    }
}

}  // namespace hover_thrower_test
