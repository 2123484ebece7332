// Kinds 266 to 268, the hoppers and what kind 267 carries, run tick by tick through their
// behaviour routines.
#include "game/section04/hoppers.h"
#include "enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "runtime/native_hooks/object_library.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace hoppers_test {

using section04_test::EnemyWorldTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kKind266 = 0x8021FAE4;
constexpr std::uint32_t kKind267 = 0x80220830;
constexpr std::uint32_t kKind268 = 0x80220CD0;
constexpr std::int16_t kOtherSlot = 42;
constexpr std::uint32_t kOtherModel = 0x80616000;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

struct Native {
    bool replay = false;
    bool evaluating = false;
    bool at_start = false;
    std::vector<std::uint64_t> at_start_sites;
};
Native g_native;

class HoppersTest : public EnemyWorldTest {
protected:
    HoppersTest() {
        g_native = Native{};
        velm_native_enemy_original_replay_active.install([] { return g_native.replay; });
        stand_ins({fn3::velm_object_set_vertical_motion, fn3::velm_object_detach_child,
                   fn0::velm_object_set_rotation_axis_order, fn0::velm_object_part_start_sprite_anim,
                   fn3::velm_object_destroy_with_drop, fn3::velm_object_set_velocity_from_heading_pitch,
                   fn3::velm_object_work_set_byte_2c});
        answer(fn3::velm_object_fall_and_land, landed);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) { c->r[2] = other.address(); });
        work.child[0] = -1;
        work.parent = -1;
        other.part_handle(0) = kOtherModel;
    }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }

    const game::section00::velm_object_record other{mem, game::section03::object_record_address(kOtherSlot)};
    std::uint32_t landed = 0;
    float player_angle = 0.0f;
};

struct SpawnCase {
    std::int16_t size;
    float scale;
};

class HopperSpawnTest : public HoppersTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(HopperSpawnTest, Kind266IsScaledByItsSpawnPointsSizeUnlessItIsZero) {
    mem.set_f64(game::section04::kKind266ScaleFactor, 0.375);
    stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) { c->r[2] = other.address(); });
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.parameter[1] = GetParam().size;
    other.scale_x = 1.25f;
    other.scale_y = 1.25f;
    other.scale_z = 1.25f;
    call().call_at(0x8021F0F4);
    EXPECT_EQ((std::array<float, 3>{other.scale_x, other.scale_y, other.scale_z}),
              (std::array<float, 3>{GetParam().scale, GetParam().scale, GetParam().scale}));
    const auto script = calls_to(fn0::velm_object_part_start_sprite_anim).at(0).args;
    EXPECT_EQ((std::array<std::uint32_t, 3>{script[0], script[1], script[2]}),
              (std::array<std::uint32_t, 3>{other.address(), 2, 0x802244C0}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HopperSpawnTest,
                         ::testing::Values(SpawnCase{0, 1.25f}, SpawnCase{4, 1.5f}, SpawnCase{-2, -0.75f}));

TEST_F(HoppersTest, TheWatcherOnlyMovesWhilePushedAndThenFacesItsYawAgain) {
    enter(1);
    object.rotation_y = 60.0f;
    turned = 60.0f;
    tick(kKind266);
    EXPECT_EQ(work.speed, 0.0f);
    contact = 1;
    reversed = 240.0f;
    tick(kKind266);
    contact = 0;
    EXPECT_EQ(work.speed, 7.0f);
    for (float expected : {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}) {
        tick(kKind266);
        ASSERT_EQ(work.speed, expected);
        ASSERT_EQ(object.rotation_y, 60.0f);
    }
    tick(kKind266);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 60.0f);
    EXPECT_EQ(section04_test::g_world_equation_sites, std::vector<std::uint32_t>(7, 0x8021F2EC));
    player_distance = 699.0f;
    tick(kKind266);
    EXPECT_EQ(object.state, 2);
}

TEST_F(HoppersTest, AHopRisesFallsLandsSlowsAndWalksUntilItsAnimationEnds) {
    enter(2);
    work.velocity_y = 24.0f;
    tick(kKind266);
    const auto motion = calls_to(fn3::velm_object_set_vertical_motion).at(0).args;
    EXPECT_EQ((std::array<std::uint32_t, 3>{motion[0], motion[1], motion[2]}),
              (std::array<std::uint32_t, 3>{object.address(), bits(24.0f), bits(2.0f)}));
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).at(0).args[2], 238u);
    EXPECT_EQ(work.speed, 12.0f);
    EXPECT_EQ(work.counter[0], 0);
    work.velocity_y = 0.0f;
    tick(kKind266);
    EXPECT_EQ(work.counter[0], 1);
    landed = 1;
    tick(kKind266);
    EXPECT_EQ(work.counter[0], 2);
    landed = 0;
    for (float expected : {11.0f, 10.0f}) {
        tick(kKind266);
        EXPECT_EQ(work.speed, expected);
    }
    ended = 1;
    tick(kKind266);
    EXPECT_EQ(work.counter[0], 3);
    EXPECT_EQ(work.speed, 12.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{2, 3, 4, 1}));
    // On the ground the next ended animation starts a new hop facing the yaw.
    object.rotation_y = 33.0f;
    player_distance = 500.0f;
    tick(kKind266);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.heading, 33.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 2u);
}

struct GroundPushCase {
    std::uint32_t behaviour;
    std::vector<float> speeds;
};

class HopperGroundPushTest : public HoppersTest, public ::testing::WithParamInterface<GroundPushCase> {};

TEST_P(HopperGroundPushTest, APushOnTheGroundDecaysToTheKindsFloorAndJumpsToItsReset) {
    object.state = 2;
    work.counter[0] = 3;
    work.counter[1] = 1;
    work.speed = 7.0f;
    player_distance = 500.0f;
    for (float expected : GetParam().speeds) {
        tick(GetParam().behaviour);
        EXPECT_EQ(work.speed, expected);
    }
    EXPECT_EQ(work.counter[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HopperGroundPushTest,
                         ::testing::Values(GroundPushCase{kKind266, {6.0f, 5.0f, 4.0f, 3.0f, 7.5f}},
                                           GroundPushCase{kKind267, {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 12.0f}}));

TEST_F(HoppersTest, APushedHopperInTheAirMovesAtThree) {
    object.state = 2;
    work.counter[0] = 1;
    work.counter[1] = 1;
    work.speed = 12.0f;
    tick(kKind266);
    EXPECT_EQ(work.speed, 3.0f);
}

TEST_F(HoppersTest, Kind267StoppingToThrowWhileTouchedKeepsItsHeadingButIsKnockedBack) {
    object.state = 2;
    work.counter[0] = 3;
    player_distance = 300.0f;
    turned = 20.0f;
    contact = 1;
    reversed = 200.0f;
    tick(kKind267);
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.heading, 20.0f);
    EXPECT_EQ(work.counter[1], 1);
}

struct SlideCase {
    std::uint32_t behaviour;
    std::uint32_t site;
};

class HopperSlideTest : public HoppersTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(HopperSlideTest, KnockedAwayItSlidesTenTicksAndIsDestroyedOnceStoppedAndLanded) {
    work.contact_direction = 250.0f;
    work.child[0] = kOtherSlot;
    enter(10);
    for (int t = 1; t <= 9; ++t) {
        tick(GetParam().behaviour);
        ASSERT_EQ(work.speed, 30.0f - 3.0f * static_cast<float>(t));
    }
    EXPECT_EQ(work.heading, 70.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    tick(GetParam().behaviour);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    landed = 1;
    tick(GetParam().behaviour);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(section04_test::g_world_equation_sites, std::vector<std::uint32_t>(10, GetParam().site));
    // Only the thrower drops what it carries.
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), GetParam().behaviour == kKind267 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HopperSlideTest,
                         ::testing::Values(SlideCase{kKind266, 0x8021FACC}, SlideCase{kKind267, 0x80220818}));

struct ReleaseCase {
    bool evaluating;
    float time;
    bool hook_answer;
    bool released;
};

class ThrowReleaseTest : public HoppersTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ThrowReleaseTest, TheCarriedObjectLeavesWhenItsAnimationIsBackAtItsStart) {
    const ReleaseCase& c = GetParam();
    g_native.evaluating = c.evaluating;
    g_native.at_start = c.hook_answer;
    velm_native_enemy_evaluation_active.install([] { return g_native.evaluating; });
    velm_native_enemy_animation_at_start.install([](std::uint8_t*, std::uint32_t model, float, std::uint64_t site) {
        EXPECT_EQ(model, kOtherModel);
        g_native.at_start_sites.push_back(site);
        return g_native.at_start;
    });
    game::section00::velm_model_instance{mem, kOtherModel}.time = c.time;
    object.state = 3;
    work.counter[0] = 1;
    work.child[0] = kOtherSlot;
    tick(kKind267);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), c.released ? 1u : 0u);
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), c.released ? 1u : 0u);
    EXPECT_EQ(g_native.at_start_sites.size(), c.evaluating ? 1u : 0u);
    if (c.evaluating) {
        EXPECT_EQ(g_native.at_start_sites.at(0), 0x4802205B4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Tests, ThrowReleaseTest,
                         ::testing::Values(ReleaseCase{false, 0.0f, false, true},
                                           ReleaseCase{false, -1.0f, false, true},
                                           ReleaseCase{false, 0.5f, true, false}, ReleaseCase{true, 0.0f, false, false},
                                           ReleaseCase{true, 3.0f, true, true}));

TEST_F(HoppersTest, Kind267PicksUpWhatItThrowsOnlyWhenItsHandIsEmpty) {
    object.state = 3;
    player_distance = 300.0f;
    turned = 100.0f;
    player_angle = 70.0f;
    tick(kKind267);
    EXPECT_EQ(work.counter[0], 1);
    const auto made = calls_to(fn3::velm_object_create_child);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.at(0).args[2], 0x80224534u);
    work.counter[0] = 0;
    work.child[0] = kOtherSlot;
    tick(kKind267);
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{5, 5}));
    player_distance = 400.0f;
    work.counter[0] = 0;
    tick(kKind267);
    EXPECT_EQ(object.state, 2);
}

class CarriedTest : public HoppersTest {
protected:
    CarriedTest() {
        stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            transformed.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3)});
            mem.set_f32(args.u32(4), 4.5f);
            mem.set_f32(args.u32(5), 5.5f);
            mem.set_f32(args.u32(6), 6.5f);
        });
        stand_in(fn3::velm_object_pitch_to_player,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 1.0f); });
        stand_in(fn0::velm_angle_fold_right_half,
                 [this](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, folded); });
        other.rotation_y = 135.0f;
        work.first_call = 0;
    }
    std::vector<std::array<float, 3>> transformed;
    float folded = 0.0f;
};

TEST_F(CarriedTest, HeldItSitsAtTheHoldersHandFacingItsYaw) {
    work.parent = kOtherSlot;
    tick(kKind268);
    EXPECT_EQ(transformed, (std::vector<std::array<float, 3>>{{0.0f, 96.0f, 205.0f}}));
    EXPECT_EQ((std::array<float, 3>{object.x, object.y, object.z}), (std::array<float, 3>{4.5f, 5.5f, 6.5f}));
    EXPECT_EQ(work.heading, 135.0f);
    EXPECT_EQ(object.rotation_y, 135.0f);
    EXPECT_EQ(object.state, 1);
}

TEST_F(CarriedTest, ReleasedItLaunchesOnceAtTwentyFiveAndEndsOnItsFirstHit) {
    folded = 200.0f;
    tick(kKind268);
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(work.pitch, 340.0f);
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(calls_to(fn3::velm_object_work_set_byte_2c).at(0).args[2], 1u);
    tick(kKind268);
    EXPECT_EQ(calls_to(fn3::velm_object_work_set_byte_2c).size(), 1u);
    EXPECT_EQ(object.state, 1);
    blocked = 1;
    tick(kKind268);
    EXPECT_EQ(object.state, 10);
}

TEST_F(CarriedTest, AReleasedObjectAlreadyInContactEndsOnItsLaunchTick) {
    contact = 1;
    tick(kKind268);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(object.state, 10);
}

TEST_F(CarriedTest, DuringAReplayItRunsItsLaunchWhateverItsFlagAndNoFlight) {
    g_native.replay = true;
    work.first_call = 1;
    work.counter[1] = 1;
    contact = 1;
    tick(kKind268);
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(object.state, 1);
    EXPECT_TRUE(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).empty());
}

}  // namespace hoppers_test
