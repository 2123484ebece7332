// Kinds 285 and 286, the attached followers, and kinds 294 and 296, the one-shot effect objects,
// on the object library stood in.
#include "game/section32/effect_objects.h"
#include "game/section32/followers.h"
#include "game/section32/hook_sites.h"
#include "section32_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section32_followers_test {

using namespace section32_test;
using namespace game::section32;
using stage_overlay_test::g_world_equation_sites;

constexpr std::uint32_t kKind285 = fn::velm_s32_k285_update;
constexpr std::uint32_t kKind286 = fn::velm_s32_k286_update;
constexpr std::uint32_t kKind294 = fn::velm_s32_k294_update;
constexpr std::uint32_t kKind296 = fn::velm_s32_k296_update;
constexpr std::int32_t kParentSlot = 50;

class FollowersTest : public Section32World {
protected:
    FollowersTest() {
        const velm_object_record parent{mem, game::section03::object_record_address(kParentSlot)};
        parent.rotation_y = 123.5f;
        work.parent = static_cast<std::int16_t>(kParentSlot);
        object.x = 10.0f;
        object.y = 20.0f;
        object.z = 30.0f;
        object.rotation_y = 0.0f;
        work.first_call = 0;
    }
};

// Counting every animation end: the child on the fourth, let go on the seventh, and again.
TEST_F(FollowersTest, KindTwoEightyFiveHoldsItsChildFromItsFourthAnimationEndToItsSeventh) {
    ended = 1;
    std::vector<int> made_on;
    std::vector<int> released_on;
    for (int end = 1; end <= 14; ++end) {
        const std::size_t made = created.size();
        const std::size_t released = calls_to(fn3::velm_object_detach_child).size();
        tick(kKind285);
        if (created.size() != made) {
            made_on.push_back(end);
        }
        if (calls_to(fn3::velm_object_detach_child).size() != released) {
            released_on.push_back(end);
            work.child[0] = -1;  // as the detach leaves it
        }
    }
    EXPECT_EQ(made_on, (std::vector<int>{4, 11}));
    EXPECT_EQ(released_on, (std::vector<int>{7, 14}));
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created[0].list, 0x80222DC0u);
    EXPECT_EQ(created[0].index, 0u);
    EXPECT_EQ(created[0].x, 10.0f);
    EXPECT_EQ(created[0].y, 20.0f);
    EXPECT_EQ(created[0].z, 30.0f);
    EXPECT_EQ(work.heading, 123.5f);
    EXPECT_EQ(object.rotation_y, 123.5f);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], 0x80222D94u);
}

TEST_F(FollowersTest, AFollowerWhoseParentIsGoneLetsGoAndIsDestroyedWithoutTakingAYaw) {
    for (const std::uint32_t behaviour : {kKind285, kKind286}) {
        SCOPED_TRACE(behaviour);
        const std::size_t before = destroyed();
        enter(1);
        work.parent = -1;
        work.child[0] = behaviour == kKind285 ? 61 : -1;
        object.rotation_y = 7.0f;
        const std::size_t released = calls_to(fn3::velm_object_detach_child).size();
        tick(behaviour);
        EXPECT_EQ(object.state, 2);
        EXPECT_EQ(object.rotation_y, 7.0f);
        EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), released + (behaviour == kKind285 ? 1u : 0u));
        work.velocity_x = 4.0f;
        tick(behaviour);
        EXPECT_EQ(work.velocity_x, 0.0f);
        EXPECT_EQ(destroyed(), before + 1);
    }
}

TEST_F(FollowersTest, DuringAReplayAFollowerOnlyTakesItsParentsYaw) {
    velm_native_enemy_original_replay_active.install([] { return true; });
    ended = 1;
    for (int frame = 0; frame < 8; ++frame) {
        tick(kKind285);
    }
    EXPECT_EQ(work.first_call, 0) << "no set-up";
    EXPECT_EQ(work.counter[0], 0) << "no counting";
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(object.rotation_y, 123.5f);
    work.parent = -1;
    for (const std::uint32_t behaviour : {kKind285, kKind286}) {
        tick(behaviour);
        EXPECT_EQ(object.state, 1) << "it stays until a frame outside the replay";
    }
}

// Kind 294 runs its animation once and knows no state.
TEST_F(FollowersTest, KindTwoNinetyFourPlaysOnceAndIsGoneAtItsAnimationsEnd) {
    object.state = 7;
    work.velocity_x = 3.0f;
    tick(kKind294);
    EXPECT_EQ(work.velocity_x, 0.0f);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].args[1], 2u);
    EXPECT_EQ(scripts[0].args[2], 0x80222E34u);
    EXPECT_EQ(scripts[1].args[1], 3u);
    EXPECT_EQ(scripts[1].args[2], 0x80222E40u);
    EXPECT_EQ(destroyed(), 0u);
    ended = 1;
    tick(kKind294);
    EXPECT_EQ(destroyed(), 1u);
    touch(0x80222AAC, 0);
    EXPECT_EQ(object.state, 7);
}

// From 0.7 the part scale falls 0.04 a frame from the 21st frame: the 15th step leaves 0.09999999
// (0x3DCCCCCB), which is not 0.1, so the 36th frame sets 0.1 and ends it. The record's scale grows
// by 0.8 for 16 frames: 1 to 13.800002 (0x415CCCCF).
TEST_F(FollowersTest, KindTwoNinetySixFadesItsPartToATenthAndEndsThere) {
    object.scale_x = 1.0f;
    object.scale_y = 1.0f;
    object.scale_z = 1.0f;
    for (int frame = 1; frame <= 35; ++frame) {
        tick(kKind296);
        if (frame == 1) {
            EXPECT_EQ(object.rotation_y, 60.0f);
        }
        if (frame == 20) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_x)), 0x415CCCCFu);
            EXPECT_EQ(work.value_float[4], 0.7f);
        }
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work.value_float[4])), 0x3DCCCCCBu);
    EXPECT_EQ(destroyed(), 0u);
    tick(kKind296);
    EXPECT_EQ(work.value_float[4], 0.1f);
    EXPECT_EQ(destroyed(), 1u);
    const auto scales = calls_to(fn3::velm_object_set_scale);
    ASSERT_EQ(scales.size(), 36u);
    EXPECT_EQ(scales[0].args[2], std::bit_cast<std::uint32_t>(0.7f));
    EXPECT_EQ(scales.back().args[2], std::bit_cast<std::uint32_t>(0.1f));
}

// 0.14 - 0.04 is 0.1 exactly in single precision: the step that meets it ends the object at once.
TEST_F(FollowersTest, KindTwoNinetySixEndsOnTheStepThatMeetsATenth) {
    work.first_call = 1;
    work.counter[0] = 25;
    work.value_float[4] = 0.14f;
    tick(kKind296);
    EXPECT_EQ(work.value_float[4], 0.1f);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(FollowersTest, KindTwoNinetySixMeetsItsSitesInOrder) {
    using namespace site;
    tick(kKind296);
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{kEffectSwellXSite, kEffectSwellYSite, kEffectSwellZSite, kEffectSpinSite}));
    work.counter[0] = 20;
    g_world_equation_sites.clear();
    tick(kKind296);
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{kEffectFadeSite, kEffectSpinSite}));
}

}  // namespace section32_followers_test
