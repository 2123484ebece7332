// Kinds 297 to 299, the throwers and their projectile, run tick by tick through their behaviour
// routines, with the game's own random numbers from a seed.
#include "game/section04/throwers.h"
#include "enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "runtime/native_hooks/object_library.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace throwers_test {

using section04_test::EnemyWorldTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kKind297 = 0x80221898;
constexpr std::uint32_t kKind298 = 0x802223E4;
constexpr std::uint32_t kKind299 = 0x80222A74;
constexpr std::uint32_t kModel = 0x80615000;
constexpr std::int16_t kChildSlot = 41;
constexpr std::uint32_t kChildWork = 0x80520000;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

bool g_replay = false;

class ThrowersTest : public EnemyWorldTest {
protected:
    ThrowersTest() {
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        for (std::uint32_t i = 0; i < 11; ++i) {
            mem.set_u32(game::section04::kKind297StateJumps + 4 * i, 0x802218E0 + 8 * i);
            mem.set_u32(game::section04::kKind298StateJumps + 4 * i, 0x80222420 + 4 * i);
        }
        stand_ins({fn3::velm_object_detach_child, fn0::velm_object_set_rotation_axis_order,
                   fn0::velm_object_part_set_anim_paused, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_set_sprite_anim_once, fn3::velm_object_set_vertical_motion,
                   fn3::velm_object_destroy_with_drop, fn3::velm_object_set_scale,
                   fn3::velm_object_set_velocity_from_heading_pitch});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        answer(fn3::velm_object_fall_and_land, landed);
        stand_in(fn3::velm_object_create_child,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = child_created ? child.address() : 0; });
        object.part_handle(0) = kModel;
        work.child[0] = -1;
        work.parent = -1;
        child.work = kChildWork;
        child_work.counter[8] = 7;
    }
    void tick(std::uint32_t behaviour) { call().call_at(behaviour); }
    void seed(std::uint16_t value) const { mem.set_u16(game::section00::kRandomState, value); }
    void set_time(float t) const { game::section00::velm_model_instance{mem, kModel}.time = t; }

    const game::section00::velm_object_record child{mem, game::section03::object_record_address(kChildSlot)};
    const game::section03::velm_object_work child_work{mem, kChildWork};
    float player_angle = 0.0f;
    std::uint32_t landed = 0;
    bool child_created = true;
};

struct ContactCase {
    std::int32_t code;
    std::int16_t contact_type;
    std::int32_t state;
    std::int16_t hit_flash;
};

class ThrowerContactTest : public ThrowersTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ThrowerContactTest, ContactType6KnocksItAwayWhateverItsHitPoints) {
    for (std::uint32_t routine : {0x80220DD8u, 0x80221AD4u}) {
        object.state = 2;
        work.first_call = 1;
        work.hit_flash = 5;
        work.contact_type = GetParam().contact_type;
        mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(GetParam().code));
        call().call_at(routine);
        EXPECT_EQ(object.state, GetParam().state) << std::hex << routine;
        EXPECT_EQ(work.first_call, GetParam().state == 2 ? 1 : 0);
        EXPECT_EQ(work.hit_flash, GetParam().hit_flash);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ThrowerContactTest,
                         ::testing::Values(ContactCase{1, 6, 11, 0}, ContactCase{1, 5, 2, 30}, ContactCase{0, 6, 11, 0},
                                           ContactCase{0, 0, 10, 0}, ContactCase{2, 6, 2, 5}, ContactCase{3, 6, 2, 5},
                                           ContactCase{4, 0, 2, 5}));

TEST_F(ThrowersTest, Kind297HoversThreeHundredAboveTheFloorWithItsBob) {
    mem.set_f64(game::section04::kKind297BobFactor, 0.5);
    object.state = 4;
    ground = 40.0f;
    sine = 0.5f;
    tick(kKind297);
    tick(kKind297);
    // Phase 6 then 12, times 0.5; the height 40 + (30 * 0.5 + 300).
    EXPECT_EQ(sine_arguments, (std::vector<float>{3.0f, 6.0f}));
    EXPECT_EQ(work.counter[8], 12);
    EXPECT_EQ(work.value_float[12], 15.0f);
    EXPECT_EQ(object.y, 355.0f);
    EXPECT_EQ(section04_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{0x802219B8, 0x80221A08, 0x802219B8, 0x80221A08}));
    // A state outside the table hovers too; the defeat states do not.
    object.state = 12;
    tick(kKind297);
    EXPECT_EQ(work.counter[8], 18);
    enter(11);
    tick(kKind297);
    EXPECT_EQ(work.counter[8], 18);
}

TEST_F(ThrowersTest, Kind297KnockedBackInItsIdleStateSlowsSevenTicks) {
    enter(1);
    contact = 1;
    reversed = 90.0f;
    object.rotation_y = 30.0f;
    tick(kKind297);
    contact = 0;
    EXPECT_EQ(work.speed, 7.0f);
    for (float expected : {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}) {
        tick(kKind297);
        ASSERT_EQ(work.speed, expected);
    }
    tick(kKind297);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ(object.rotation_y, 30.0f);
    player_distance = 799.0f;
    tick(kKind297);
    EXPECT_EQ(object.state, 2);
}

TEST_F(ThrowersTest, Kind297KnockedBackWhileApproachingNeitherTurnsNorTestsTheRange) {
    enter(2);
    turned = 50.0f;
    player_distance = 950.0f;
    object.rotation_y = 20.0f;
    contact = 1;
    reversed = 200.0f;
    tick(kKind297);
    contact = 0;
    EXPECT_EQ(work.heading, 200.0f);
    for (int t = 1; t <= 9; ++t) {
        tick(kKind297);
        ASSERT_EQ(work.speed, 10.0f - static_cast<float>(t));
        ASSERT_EQ(object.state, 2);
        ASSERT_EQ(object.rotation_y, 20.0f);
    }
    tick(kKind297);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.heading, 20.0f);
    EXPECT_EQ(object.state, 1);
}

struct AttackCase {
    std::uint16_t seed;
    float heading_after_throw;
};

class Kind297AttackTest : public ThrowersTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(Kind297AttackTest, AimsThrowsAtFrame24AndBacksOffThirtyTicksFacingThePlayer) {
    seed(GetParam().seed);
    player_distance = 100.0f;
    turned = 40.0f;
    player_angle = 35.0f;
    enter(3);
    tick(kKind297);
    // Facing within 10 degrees: the projectile as child 0, weave 0, and the attack animation.
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
    for (const auto& c : calls.calls()) {
        if (c.address == fn3::velm_object_create_child) {
            EXPECT_EQ(c.args[2], 0x802245C8u);
        }
    }
    EXPECT_EQ(child_work.counter[8], 0);
    work.child[0] = kChildSlot;
    set_time(23.5f);
    tick(kKind297);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 0u);
    set_time(24.0f);
    tick(kKind297);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    ended = 1;
    tick(kKind297);
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(work.speed, 5.0f);
    EXPECT_EQ(work.heading, GetParam().heading_after_throw);
    EXPECT_EQ(object.rotation_y, 40.0f);
    for (int t = 1; t < 30; ++t) {
        tick(kKind297);
        ASSERT_EQ(work.counter[0], 2) << "tick " << t;
        ASSERT_EQ(object.rotation_y, 40.0f);
    }
    tick(kKind297);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 40.0f);
}

// Seed 100 draws 3 of 4 (state 54899): it turns about; seed 1 draws 0 (state 548): it creeps on.
INSTANTIATE_TEST_SUITE_P(Seeds, Kind297AttackTest, ::testing::Values(AttackCase{100, 220.0f}, AttackCase{1, 40.0f}));

TEST_F(ThrowersTest, AThrowerStillHoldingAProjectileStartsItsAttackWithoutANewOne) {
    work.child[0] = kChildSlot;
    player_distance = 100.0f;
    enter(3);
    tick(kKind297);
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 0u);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{2});
}

TEST_F(ThrowersTest, KnockedAwayItFlipsFor24TicksThenClimbsSpinningUntilBlocked) {
    work.child[0] = kChildSlot;
    enter(11);
    std::vector<float> pitches;
    for (int t = 1; t <= 24; ++t) {
        tick(kKind297);
        pitches.push_back(work.pitch);
        ASSERT_EQ(work.vertical_speed, 10.0f) << "tick " << t;
    }
    const std::vector<float> cycle{270.0f, 270.0f, 90.0f, 90.0f, 90.0f, 270.0f};
    for (std::size_t t = 0; t < 24; ++t) {
        EXPECT_EQ(pitches[t], cycle[t % 6]) << "tick " << t + 1;
    }
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).size(), 1u);
    object.rotation_y = 350.0f;
    tick(kKind297);
    EXPECT_EQ(work.vertical_speed, 12.0f);
    EXPECT_EQ(object.rotation_y, 10.0f);
    EXPECT_EQ(section04_test::g_world_equation_sites, (std::vector<std::uint32_t>{0x80221824, 0x80221838}));
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 0u);
    blocked = 1;
    tick(kKind297);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

TEST_F(ThrowersTest, DefeatedItSpinsAndShrinksUntilTheFloorThenIsDestroyed) {
    mem.set_f64(game::section04::kKind298ScaleFloor, 0.5);
    mem.set_f64(game::section04::kKind298ShrinkStep, 0.25);
    object.scale_x = 1.0f;
    enter(10);
    tick(kKind298);
    EXPECT_EQ(object.scale_x, 0.75f);
    EXPECT_EQ(object.scale_y, 0.75f);
    EXPECT_EQ(object.scale_z, 0.75f);
    EXPECT_EQ(object.rotation_y, 20.0f);
    tick(kKind298);
    EXPECT_EQ(object.scale_z, 0.5f);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 0u);
    tick(kKind298);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(section04_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{0x802221C8, 0x802221DC, 0x802221E0, 0x802221E8, 0x802221C8, 0x802221DC,
                                          0x802221E0, 0x802221E8, 0x802221C8}));
}

struct HopCase {
    std::uint16_t seed;
    int wait;
};

class Kind298HopTest : public ThrowersTest, public ::testing::WithParamInterface<HopCase> {};

TEST_P(Kind298HopTest, WaitsItsDrawnTicksThenHopsAndAttacksAtTheTop) {
    seed(GetParam().seed);
    player_distance = 100.0f;
    enter(2);
    // The wait counts down from the drawn ticks; the hop comes on the tick after it reads 0.
    for (int t = 0; t < GetParam().wait; ++t) {
        tick(kKind298);
        ASSERT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 0u) << "tick " << t + 1;
    }
    work.velocity_y = 30.0f;
    tick(kKind298);
    ASSERT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 1u);
    EXPECT_EQ(calls.calls().back().args[0], object.address());
    EXPECT_EQ(object.state, 2);
    work.velocity_y = 0.0f;
    tick(kKind298);
    EXPECT_EQ(object.state, 3);
}

// Seed 100 draws 1 of 2: 60 ticks; seed 1 draws 0: 30.
INSTANTIATE_TEST_SUITE_P(Seeds, Kind298HopTest, ::testing::Values(HopCase{100, 60}, HopCase{1, 30}));

TEST_F(ThrowersTest, Kind298GivesItsProjectileAWeaveDrawnAtRandomAndFallsBackAfterTheThrow) {
    // Seed 1: the draw of 2 after state 548 is 1.
    mem.set_u16(game::section00::kRandomState, 548);
    player_distance = 100.0f;
    enter(3);
    tick(kKind298);
    EXPECT_EQ(child_work.counter[8], 1);
    EXPECT_EQ(work.counter[0], 1);
    ended = 1;
    tick(kKind298);
    EXPECT_EQ(work.counter[0], 2);
    tick(kKind298);
    EXPECT_EQ(object.state, 3);
    landed = 1;
    tick(kKind298);
    EXPECT_EQ(object.state, 1);
}

class WeavingProjectileTest : public ThrowersTest {
protected:
    WeavingProjectileTest() {
        mem.set_f64(game::section04::kProjectileGrowthLimit, 1.0);
        mem.set_f64(game::section04::kProjectileScaleStep, 0.25);
        mem.set_f64(game::section04::kProjectilePartScaleStep, 0.5);
        stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            mem.set_f32(args.u32(4), 1.5f);
            mem.set_f32(args.u32(5), 2.5f);
            mem.set_f32(args.u32(6), 3.5f);
        });
        stand_in(fn3::velm_object_pitch_to_player,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 1.0f); });
        stand_in(fn0::velm_angle_fold_right_half,
                 [this](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, folded); });
        child.rotation_y = 45.0f;
        work.first_call = 0;
    }
    float folded = 0.0f;
};

TEST_F(WeavingProjectileTest, HeldItRidesAtTheHandGrowingToTheLimit) {
    work.parent = kChildSlot;
    tick(kKind299);
    EXPECT_EQ((std::array<float, 3>{object.x, object.y, object.z}), (std::array<float, 3>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(object.rotation_y, 45.0f);
    EXPECT_EQ(work.heading, 45.0f);
    // 0.6 + 0.25 and 0.2 + 0.5, each rounded to float.
    EXPECT_EQ(object.scale_x, static_cast<float>(static_cast<double>(0.6f) + 0.25));
    EXPECT_EQ(object.scale_y, object.scale_x);
    EXPECT_EQ(work.value_float[6], static_cast<float>(static_cast<double>(0.2f) + 0.5));
    const float first = object.scale_x;
    tick(kKind299);
    // 0.85 grows once more, past the limit 1.0, and then no more.
    const float grown = static_cast<float>(static_cast<double>(first) + 0.25);
    EXPECT_EQ(object.scale_x, grown);
    tick(kKind299);
    EXPECT_EQ(object.scale_x, grown);
    EXPECT_EQ(object.scale_z, grown);
    EXPECT_EQ(object.state, 1);
}

TEST_F(WeavingProjectileTest, DuringAReplayTheHeldProjectileOnlyFollowsItsParent) {
    g_replay = true;
    work.parent = kChildSlot;
    tick(kKind299);
    EXPECT_EQ(object.x, 1.5f);
    EXPECT_EQ(work.heading, 45.0f);
    EXPECT_EQ(object.rotation_y, 0.0f);
    EXPECT_EQ(object.scale_x, 0.6f);
    EXPECT_TRUE(section04_test::g_world_equation_sites.empty());
}

struct LaunchCase {
    float folded;
    float pitch;
};

class WeavingProjectileLaunchTest : public WeavingProjectileTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(WeavingProjectileLaunchTest, ReleasedItLaunchesAtTheLimitedPitch) {
    folded = GetParam().folded;
    work.heading = 77.0f;
    tick(kKind299);
    EXPECT_EQ(bits(work.value_float[5]), bits(GetParam().pitch));
    EXPECT_EQ(work.value_float[4], 77.0f);
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(object.scale_z, 1.0f);
    // The flight starts on the launch tick: the phase from 90 by 20.
    EXPECT_EQ(work.counter[0], 110);
}

// Above 20 and up to 180 becomes 20; above 180 and below 340 becomes 340.
INSTANTIATE_TEST_SUITE_P(Pitches, WeavingProjectileLaunchTest,
                         ::testing::Values(LaunchCase{20.0f, 20.0f}, LaunchCase{21.0f, 20.0f},
                                           LaunchCase{180.0f, 20.0f}, LaunchCase{180.5f, 340.0f},
                                           LaunchCase{339.0f, 340.0f}, LaunchCase{340.0f, 340.0f},
                                           LaunchCase{5.0f, 5.0f}));

TEST_F(WeavingProjectileTest, AHitOnTheLaunchTickEndsItThatTick) {
    for (int which = 0; which < 3; ++which) {
        enter(1);
        work.counter[1] = 0;
        contact = which == 0 ? 1 : 0;
        blocked = which == 1 ? 1 : 0;
        stand_in(fn3::velm_object_probe_next_position,
                 [which](std::uint8_t*, guest_context* c) { c->r[2] = which == 2 ? 1 : 0; });
        tick(kKind299);
        EXPECT_EQ(object.state, 10) << "case " << which;
    }
}

TEST_F(WeavingProjectileTest, ItWeavesAboutItsLaunchHeadingTheWayItsThrowerChose) {
    mem.set_f64(game::section04::kProjectileWeaveFactor, 0.5);
    mem.set_f64(game::section04::kProjectileMirroredWeaveFactor, 0.25);
    mem.set_f64(game::section04::kProjectilePitchWeaveFactor, 2.0);
    sine = 0.5f;
    for (std::int16_t mirrored : {0, 1}) {
        sine_arguments.clear();
        work.first_call = 1;
        work.counter[1] = 1;
        work.counter[0] = 30;
        work.counter[8] = mirrored;
        work.value_float[4] = 100.0f;
        work.value_float[5] = 350.0f;
        tick(kKind299);
        // Phase 50: the heading's sine of 50 * 0.5, or of -50 * 0.25; the pitch's of 50 * 2.
        EXPECT_EQ(sine_arguments, (std::vector<float>{mirrored ? -12.5f : 25.0f, 100.0f}));
        EXPECT_EQ(work.heading, 110.0f);
        EXPECT_EQ(work.pitch, 0.0f);
    }
}

}  // namespace throwers_test
