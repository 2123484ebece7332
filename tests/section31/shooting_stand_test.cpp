// Kind 280, the shooting stand: at most four shots, only at a player within 600, and its
// defeat's sprite effect at frame 15 by the native frame test or the exact time.
#include "game/section31/shooting_stand.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/simulation_time.h"
#include "section31_world.h"

#include <cstdint>
#include <vector>

namespace shooting_stand_test {

using namespace section31_test;
using namespace game::section31;

constexpr std::uint32_t kBehaviour = 0x8021FBA4;
constexpr std::uint32_t kModel = 0x80560000;
constexpr std::uint64_t kFrameSite = std::uint64_t{31} << 32 | 0x8021FB1C;

struct Native {
    bool in_slice = false;
    bool evaluating = false;
    bool native_frame = false;
    bool reached = false;
    std::vector<std::uint64_t> slice_sites;
    std::vector<std::uint64_t> enemy_sites;
    std::vector<float> targets;
};
Native g_native;

class ShootingStandTest : public Section31World {
protected:
    ShootingStandTest() {
        g_native = Native{};
        velm_native_in_continuous_slice.install([] { return g_native.in_slice; });
        velm_native_enemy_evaluation_active.install([] { return g_native.evaluating; });
        velm_native_model_has_native_frame.install([](std::uint8_t*, std::uint32_t) { return g_native.native_frame; });
        velm_native_animation_frame_reached.install(
            [](std::uint8_t*, std::uint32_t model, float, float target, std::uint64_t site) {
                EXPECT_EQ(model, kModel);
                g_native.slice_sites.push_back(site);
                g_native.targets.push_back(target);
                return g_native.reached;
            });
        velm_native_enemy_animation_frame_reached.install(
            [](std::uint8_t*, std::uint32_t model, float, float target, std::uint64_t site) {
                EXPECT_EQ(model, kModel);
                g_native.enemy_sites.push_back(site);
                g_native.targets.push_back(target);
                return g_native.reached;
            });
        stand_in(fn0::velm_object_part_get_anim_time, [this](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, time);
            c->r[4] = kModel;
        });
        object.x = 10.5f;
        object.y = 6.0f;
        object.z = -4.25f;
        object.rotation_y = 80.0f;
        ground = 6.0f;
    }
    void tick() { Section31World::tick(kBehaviour); }
    std::size_t effects() const { return calls_to(fn0::velm_object_part_start_sprite_anim).size(); }

    float time = 0.0f;
};

TEST_F(ShootingStandTest, ItFiresAtMostFourShotsOneAnimationCycleApart) {
    player_distance = 599.0f;
    ended = 1;
    enter(1);
    std::vector<int> shot_frames;
    for (int frame = 1; frame <= 600; ++frame) {
        const std::size_t before = groups.size();
        tick();
        if (groups.size() > before) {
            shot_frames.push_back(frame);
        }
    }
    // The first at once; each next one 90 frames after the firing animation ended.
    EXPECT_EQ(shot_frames, (std::vector<int>{1, 93, 185, 277}));
    EXPECT_EQ(work.counter[1], 4);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0].list, kKind280ShotList);
    EXPECT_EQ(groups[0].x, 10.5f);
    EXPECT_EQ(groups[0].y, 21.0f);
    EXPECT_EQ(groups[0].z, -4.25f);
    EXPECT_EQ(groups[0].yaw, 80.0f);
    EXPECT_EQ(object.y, 6.0f);
}

TEST_F(ShootingStandTest, BeyondSixHundredItsCountersWait) {
    ended = 1;
    player_distance = 599.0f;
    enter(1);
    tick();
    tick();
    ASSERT_EQ(work.counter[0], 0);
    player_distance = 600.0f;
    for (int frame = 0; frame < 200; ++frame) {
        tick();
    }
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1, 0}));
}

TEST_F(ShootingStandTest, AShotWithoutRoomStillRunsTheFiringAnimationAndCounts) {
    pool_full = true;
    player_distance = 100.0f;
    ended = 1;
    enter(1);
    tick();
    tick();
    EXPECT_EQ(work.counter[1], 1);
}

TEST_F(ShootingStandTest, TheDefeatsEffectFollowsTheThreeWayFrameTest) {
    struct Case {
        bool in_slice;
        bool evaluating;
        bool native_frame;
        bool reached;
        float time;
        std::size_t effects;
        std::size_t slice_tests;
        std::size_t enemy_tests;
    };
    const Case cases[] = {
        // No native path: exactly frame 15.
        {false, false, false, true, 15.0f, 1, 0, 0},
        {false, false, false, true, 15.000001f, 0, 0, 0},
        {false, false, false, true, 14.999999f, 0, 0, 0},
        // In a slice the slice's test decides, whatever the time.
        {true, false, false, true, 3.0f, 1, 1, 0},
        {true, true, true, false, 15.0f, 0, 1, 0},
        // Evaluated natively or with a native frame: the enemy layer's test.
        {false, true, false, true, 2.0f, 1, 0, 1},
        {false, false, true, false, 15.0f, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const std::size_t before = effects();
        g_native = Native{c.in_slice, c.evaluating, c.native_frame, c.reached, {}, {}, {}};
        time = c.time;
        enter(10);
        tick();
        EXPECT_EQ(effects() - before, c.effects) << c.time << c.in_slice << c.evaluating << c.native_frame;
        EXPECT_EQ(g_native.slice_sites.size(), c.slice_tests);
        EXPECT_EQ(g_native.enemy_sites.size(), c.enemy_tests);
        for (const std::uint64_t site : g_native.slice_sites) {
            EXPECT_EQ(site, kFrameSite);
        }
        for (const std::uint64_t site : g_native.enemy_sites) {
            EXPECT_EQ(site, kFrameSite);
        }
        for (const float target : g_native.targets) {
            EXPECT_EQ(target, 15.0f);
        }
    }
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(scripts[0].args[1], 2u);
    EXPECT_EQ(scripts[0].args[2], kKind280DefeatScript);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_sprite_anim_once).size(), scripts.size());
}

TEST_F(ShootingStandTest, ItIsDestroyedWhenTheDefeatAnimationEnds) {
    enter(10);
    tick();
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{2});
    ended = 1;
    work.velocity_x = 2.0f;
    tick();
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace shooting_stand_test
