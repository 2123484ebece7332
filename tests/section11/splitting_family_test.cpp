// The splitting family: a hit splits a creature that is not a copy into itself and one copy (chase
// speed 5, copy marker 1) made at its creation position and moved to where it stands, and copies
// never split; the growth of 17 ticks, the 40 ticks' drift and the down state's 18 ticks.
#include "game/section11/splitting_family.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "section11_fixture.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section11_splitting_family_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using namespace game::section11;

constexpr std::uint32_t kKind308 = 0x8022F598;

class SplittingFamilyTest : public section11_test::Section11Test {
protected:
    SplittingFamilyTest() {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once,
                   fn3::velm_object_set_scale, fn0::velm_object_play_sound, fn3::velm_object_work_set_byte_2c});
        copy.work = kCopyWork;
        copy.state = 1;
        work.home_x = 300;
        work.home_y = -20;
        work.home_z = 45;
        object.x = 310.5f;
        object.y = -18.25f;
        object.z = 47.75f;
        object.rotation_y = 135.0f;
        work.counter[7] = 10;
    }
    void tick() { call().call_at(kKind308); }
    void hit(std::uint32_t contact_routine, std::uint32_t code) {
        mem.set_u32(game::section03::kContactCode, code);
        call().call_at(contact_routine);
    }
    static constexpr std::uint32_t kCopyWork = kWork + 0x100;
    const game::section00::velm_object_record copy{mem, game::section03::object_record_address(41)};
    const game::section03::velm_object_work copy_work{mem, kCopyWork};
};

struct SplitCase {
    std::uint32_t contact;
    std::uint32_t copy_script;
};

class SplitTest : public SplittingFamilyTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTest, AHitSplitsTheCreatureIntoItselfAndOneCopy) {
    std::vector<float> at;
    std::uint32_t yaw = 0;
    stand_in(fn3::velm_object_create_group, [&](std::uint8_t*, guest_context* c) {
        EXPECT_EQ(static_cast<std::uint32_t>(c->r[4]), kKind308List);
        for (const int r : {5, 6, 7}) {
            at.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(c->r[r])));
        }
        yaw = mem.u32(static_cast<std::uint32_t>(c->r[29]) + 0x10);
        c->r[2] = copy.address();
    });
    hit(GetParam().contact, 1);
    EXPECT_EQ(at, (std::vector<float>{300.0f, -20.0f, 45.0f})) << "made at the creation position";
    EXPECT_EQ(yaw, std::bit_cast<std::uint32_t>(135.0f));
    EXPECT_EQ(copy.state, kFamilySplit);
    EXPECT_EQ(copy_work.counter[8], 1);
    EXPECT_EQ(copy_work.counter[7], 5);
    EXPECT_EQ(copy_work.first_call, 0);
    EXPECT_EQ(copy.x, 310.5f);
    EXPECT_EQ(copy.y, -18.25f);
    EXPECT_EQ(copy.z, 47.75f);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].args[0], copy.address());
    EXPECT_EQ(scripts[0].args[1], 3u);
    EXPECT_EQ(scripts[0].args[2], GetParam().copy_script);
    EXPECT_EQ(object.state, kFamilySplit);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[8], 0);
    EXPECT_EQ(work.counter[7], 10);

    // The copy, hit in its turn, only flashes.
    mem.set_u32(game::section03::kCurrentObject, copy.address());
    mem.set_u32(game::section03::kCurrentWork, kCopyWork);
    hit(GetParam().contact, 1);
    EXPECT_EQ(copy_work.hit_flash, 30);
    EXPECT_EQ(copy.state, kFamilySplit);
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds308And309, SplitTest,
                         ::testing::Values(SplitCase{0x8022EC2C, kKind308PartScript},
                                           SplitCase{0x8022F75C, kKind309PartScript}));

TEST_F(SplittingFamilyTest, WithNoRoomForACopyTheCreatureDriftsAlone) {
    stand_in(fn3::velm_object_create_group, [](std::uint8_t*, guest_context* c) { c->r[2] = 0; });
    hit(0x8022EC2C, 1);
    EXPECT_EQ(object.state, kFamilySplit);
    EXPECT_TRUE(calls_to(fn0::velm_object_part_start_sprite_anim).empty());
}

TEST_F(SplittingFamilyTest, OtherCodesChangeNothingAndTheLastHitPutsItDown) {
    stand_in(fn3::velm_object_create_group);
    work.hit_flash = 7;
    for (const std::uint32_t code : {2u, 3u, 4u}) {
        hit(0x8022EC2C, code);
        EXPECT_EQ(object.state, 1);
        EXPECT_EQ(work.hit_flash, 7);
    }
    hit(0x8022EC2C, 0);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
}

TEST_F(SplittingFamilyTest, ASmallCreatureGrowsIn17TicksAsItStartsTheChase) {
    mem.set_f64(kGrowFromScale, 0.5);
    mem.set_f64(kGrowthRadians, 1.0);
    object.scale_x = 0.001f;
    enter(kFamilyChase);
    player_distance = 100.0f;
    for (int t = 1; t <= 18; ++t) {
        tick();
        EXPECT_EQ(work.counter[0], std::min(90, 5 + 5 * t)) << "tick " << t;
    }
    std::vector<float> angles;
    for (int a = 10; a <= 90; a += 5) {
        angles.push_back(static_cast<float>(a));
    }
    EXPECT_EQ(sine_arguments, angles);
    EXPECT_EQ(object.scale_x, sine);
}

TEST_F(SplittingFamilyTest, TheDriftGoesSidewaysFor40TicksThenWaits) {
    work.counter[8] = 1;
    enter(kFamilySplit);
    for (int t = 1; t <= 40; ++t) {
        tick();
        EXPECT_EQ(object.state, t < 40 ? kFamilySplit : kFamilyDormant) << "tick " << t;
        if (t == 1) {
            EXPECT_EQ(work.heading, 225.0f) << "a copy drifts 90 degrees to the left of its yaw";
            EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work.value_float[5])), 0x3ECCCCCDu);
        }
    }
    EXPECT_EQ(work.heading, 135.0f);
    EXPECT_EQ(work.hit_flash, 1);
}

TEST_F(SplittingFamilyTest, TheDownStateWobbles17TicksAndIsDestroyedInThe18th) {
    mem.set_f64(kWobbleRadians, 1.0);
    mem.set_f64(kWobbleAmplitude, 0.5);
    mem.set_f64(kWobbleBase, 1.0);
    sine = -0.5f;
    enter(10);
    for (int t = 1; t <= 18; ++t) {
        EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty()) << "tick " << t;
        tick();
        if (t < 18) {
            EXPECT_EQ(work.counter[0], 91 + 15 * t);
        }
    }
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(object.scale_y, 1.25f);
    EXPECT_EQ(work.value_float[4], -0.25f);
}

}  // namespace section11_splitting_family_test
