// Kinds 343 and 344, the thrown projectiles, and kind 345, the one-shot object: the behaviour
// routines reached at their addresses, the object library stood in where a case decides its answer.
#include "game/section04/projectiles.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"
#include "section04_fixture.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace section04_test {
namespace {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kProjectileBehaviour = 0x8021F044;
constexpr std::uint32_t kOneShotBehaviour = 0x8021F0A8;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// What the native hooks were handed, cleared by each test's fixture.
std::vector<std::uint32_t> g_equation_sites;
std::vector<std::array<std::uint32_t, 2>> g_offers;
guest_func g_offered = nullptr;
std::vector<std::uint32_t> g_sampled;

// A flying projectile with the object library answering as the case says: no contact, no wall and
// no ground unless set.
class ProjectileTest : public Section04Test {
protected:
    ProjectileTest() {
        g_equation_sites.clear();
        g_offers.clear();
        g_offered = nullptr;
        g_sampled.clear();
        work.kind = 344;
        stand_ins({fn0::velm_object_play_sound, fn0::velm_object_part_set_animation,
                   fn0::velm_object_part_set_anim_time, fn0::velm_object_set_rotation_axis_order,
                   fn3::velm_object_set_scale, fn3::velm_object_set_velocity_from_heading_pitch,
                   fn3::velm_current_object_destroy_with_drop, fn3::velm_object_destroy_with_drop});
        answer(fn3::velm_object_has_contact, contact);
        answer(fn3::velm_s3_demo_801E7B78, blocked);
        answer(fn3::velm_object_probe_next_position, ground);
        answer(fn3::velm_object_create_group, created);
        stand_in(fn3::velm_object_pitch_to_player,
                 [this](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, toward); });
        stand_in(fn0::velm_angle_fold_right_half,
                 [this](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, folded); });
    }

    void answer(std::uint32_t address, const std::uint32_t& value) {
        stand_in(address, [&value](std::uint8_t*, guest_context* c) { c->r[reg::v0] = value; });
    }
    void launch() {
        work.first_call = 0;
        call().call_at(kProjectileBehaviour);
    }

    std::uint32_t contact = 0;
    std::uint32_t blocked = 0;
    std::uint32_t ground = 0;
    std::uint32_t created = 0;
    float toward = 0.0f;
    float folded = 0.0f;
};

struct PitchCase {
    float folded;
    float pitch;
};

class ProjectilePitchTest : public ProjectileTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(ProjectilePitchTest, StaysWithinTwentyDegreesOfLevel) {
    folded = GetParam().folded;
    object.rotation_y = 135.0f;
    launch();
    EXPECT_EQ(bits(work.pitch), bits(GetParam().pitch));
    EXPECT_EQ(bits(object.rotation_x), bits(GetParam().pitch));
    EXPECT_EQ(work.heading, 135.0f);
}

INSTANTIATE_TEST_SUITE_P(FoldedPitches, ProjectilePitchTest,
                         ::testing::Values(PitchCase{45.0f, 20.0f}, PitchCase{300.0f, 340.0f}, PitchCase{10.0f, 10.0f},
                                           PitchCase{350.0f, 350.0f}, PitchCase{20.0f, 20.0f}, PitchCase{179.0f, 20.0f},
                                           PitchCase{180.0f, 340.0f}, PitchCase{340.0f, 340.0f},
                                           PitchCase{0.0f, 0.0f}));

TEST_F(ProjectileTest, FoldsThePitchTowardThePlayer) {
    toward = 123.5f;
    launch();
    const auto folds = calls_to(fn0::velm_angle_fold_right_half);
    ASSERT_EQ(folds.size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_pitch_to_player).at(0).args[0], object.address());
}

TEST_F(ProjectileTest, KindsLaunchAtTheirOwnSpeedWithTheirOwnSound) {
    launch();
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).at(0).args,
              (std::array<std::uint32_t, 4>{object.address(), 0, 248, 0}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_animation).at(0).args[0], object.address());

    work.kind = 343;
    created = 0x804B3000;
    folded = 15.0f;
    object.x = 1.5f;
    object.y = -2.5f;
    object.z = 3.25f;
    object.rotation_y = 90.0f;
    launch();
    EXPECT_EQ(work.speed, 30.0f);
    const auto group = calls_to(fn3::velm_object_create_group);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.at(0).args, (std::array<std::uint32_t, 4>{game::section04::kKind343CompanionList, bits(1.5f),
                                                              bits(-2.5f), bits(3.25f)}));
    const auto time = calls_to(fn0::velm_object_part_set_anim_time).at(0).args;
    EXPECT_EQ((std::array<std::uint32_t, 3>{time[0], time[1], time[2]}),
              (std::array<std::uint32_t, 3>{created, 0, bits(9.0f)}));
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).at(0).args,
              (std::array<std::uint32_t, 4>{created, 2, 0, 1}));
    EXPECT_EQ(game::section00::velm_object_record(mem, created).rotation_x, 15.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).at(1).args[2], 241u);
}

TEST_F(ProjectileTest, ACompanionThatWasNotCreatedGetsNoSteps) {
    work.kind = 343;
    launch();
    EXPECT_TRUE(calls_to(fn0::velm_object_part_set_anim_time).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_set_rotation_axis_order).empty());
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).at(0).args[2], 241u);
}

TEST_F(ProjectileTest, OnlyKind343SpinsThirtyDegreesATickAtItsSite) {
    velm_native_enemy_equation_hook.install(
        [](std::uint8_t*, guest_context*, std::uint32_t site) { g_equation_sites.push_back(site); });
    const std::vector<std::uint32_t>& sites = g_equation_sites;
    stand_in(fn0::velm_angle_add_wrap360, [](std::uint8_t*, guest_context* c) {
        guest_set_fpr_s(c, 0, guest_fpr_s(c, 12) + guest_fpr_s(c, 14) - 360.0f);
    });
    object.rotation_z = 350.0f;
    call().call_at(kProjectileBehaviour);
    EXPECT_EQ(object.rotation_z, 350.0f);
    EXPECT_TRUE(sites.empty());
    work.kind = 343;
    call().call_at(kProjectileBehaviour);
    EXPECT_EQ(object.rotation_z, 20.0f);
    EXPECT_EQ(sites, std::vector<std::uint32_t>{0x8021EF44});
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).at(0).args,
              (std::array<std::uint32_t, 4>{object.address(), 0, bits(0.7f), 0}));
}

struct EndCase {
    std::uint32_t contact, blocked, ground;
    std::int32_t state;
};

class ProjectileEndTest : public ProjectileTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProjectileEndTest, EndsOnContactWallOrGround) {
    contact = GetParam().contact;
    blocked = GetParam().blocked;
    ground = GetParam().ground;
    call().call_at(kProjectileBehaviour);
    EXPECT_EQ(object.state, GetParam().state);
    EXPECT_EQ(work.first_call, GetParam().state == 1 ? 1 : 0);
    // The probe looks 20 units below the projectile.
    const auto probe = calls_to(fn3::velm_object_probe_next_position);
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe.at(0).args[3], bits(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Answers, ProjectileEndTest,
                         ::testing::Values(EndCase{0, 0, 0, 1}, EndCase{1, 0, 0, 2}, EndCase{0, 1, 0, 2},
                                           EndCase{0, 0, 1, 2}, EndCase{0, 0, 2, 1}));

TEST_F(ProjectileTest, AnEndedProjectileIsDestroyedOnItsNextTick) {
    object.state = 3;
    call().call_at(kProjectileBehaviour);
    EXPECT_EQ(object.state, 3);
    object.state = 2;
    call().call_at(kProjectileBehaviour);
    EXPECT_EQ(object.state, 0);
    EXPECT_TRUE(calls_to(fn3::velm_object_set_scale).empty());
}

TEST_F(ProjectileTest, ContactEndsTheFlightOnTheLastHitPointAndOnTouch) {
    const std::array<std::int32_t, 5> states{2, 1, 1, 2, 1};
    const std::array<std::int16_t, 5> flashes{0, 30, 5, 0, 5};
    for (std::int32_t code = 0; code < 5; ++code) {
        object.state = 1;
        work.first_call = 1;
        work.hit_flash = 5;
        mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(code));
        call().call_at(0x8021ED04);
        EXPECT_EQ(object.state, states[code]) << "code " << code;
        EXPECT_EQ(work.first_call, states[code] == 1 ? 1 : 0) << "code " << code;
        EXPECT_EQ(work.hit_flash, flashes[code]) << "code " << code;
    }
}

TEST_F(ProjectileTest, AnEntryHookThatHandledTheTickLeavesGuestRamAsItWas) {
    velm_native_enemy_update.install(
        [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
            g_offers.push_back({vram, rom});
            g_offered = routine;
            return true;
        });
    work.first_call = 0;
    const std::vector<std::uint8_t> before = ram.read_bytes(0x80000000, 0x800000);
    call().call_at(kProjectileBehaviour);
    call().call_at(kOneShotBehaviour);
    EXPECT_TRUE(ram.read_bytes(0x80000000, 0x800000) == before);
    EXPECT_TRUE(calls.calls().empty());
    EXPECT_EQ(g_offers, (std::vector<std::array<std::uint32_t, 2>>{{kProjectileBehaviour, 0xCEC60},
                                                                   {kOneShotBehaviour, 0xCEC60}}));
    EXPECT_EQ(g_offered, velm_s4_kind345_behaviour);
}

TEST_F(ProjectileTest, TheOneShotObjectIsDestroyedWhenItsSampledAnimationHasEnded) {
    constexpr std::uint32_t kModel = 0x80612340;
    object.part_handle(0) = kModel;
    std::uint32_t ended = 0;
    answer(fn0::velm_object_part_anim_ended, ended);
    velm_native_sample_model_animation.install(
        [](std::uint8_t*, guest_context* c) { g_sampled.push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
    call().call_at(kOneShotBehaviour);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    ended = 1;
    call().call_at(kOneShotBehaviour);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(g_sampled, (std::vector<std::uint32_t>{kModel, kModel}));
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).at(1).args[2], bits(1.0f));
}

}  // namespace
}  // namespace section04_test
