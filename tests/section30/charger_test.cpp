// Kind 350, the charger: its spawn with its follower, the opening run, its contacts and its
// spin-hop death that ends its follower.
#include "game/section30/charger.h"
#include "game/section30/addresses.h"
#include "game/section30/shared_routines.h"
#include "section30_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace charger_test {

using namespace section30_test;
using namespace game::section30;

class ChargerTest : public Section30World {
protected:
    void tick() { Section30World::tick(fn::velm_s30_k350_update); }
};

TEST_F(ChargerTest, ItsSpawnBringsAFollowerAsChildZero) {
    object.x = 12.5f;
    object.y = -4.0f;
    object.z = 900.25f;
    object.rotation_y = 135.0f;
    group_answer = object.address();
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.x = 12;
    spawn.y = -4;
    spawn.z = 900;
    spawn.parameter[0] = 135;
    call().call_at(fn::velm_s30_k350_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kChargerList);
    EXPECT_EQ(groups[0].yaw, 135.0f);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].args[1], 2u);
    EXPECT_EQ(scripts[0].args[2], kChargerScripts);
    EXPECT_EQ(scripts[1].args[1], 3u);
    EXPECT_EQ(scripts[1].args[2], kChargerScripts + 12);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 0u);
    EXPECT_EQ(created[0].list, kFollowerList);
    EXPECT_EQ(created[0].x, 12.5f);
    EXPECT_EQ(created[0].z, 900.25f);
    EXPECT_EQ(created[0].yaw, 135.0f);
    EXPECT_EQ(work_of(child(0)).counter[8], 0);
    const auto axes = calls_to(fn0::velm_object_set_rotation_axis_order);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].args, (std::array<std::uint32_t, 4>{child(0).address(), 1, 0, 2}));
}

TEST_F(ChargerTest, EveryDamagingHitEndsItAndNothingElseDoes) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
    };
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{2, 1}, Case{3, 1}}) {
        object.state = 1;
        work.first_call = 1;
        work.hit_flash = 5;
        touch(fn::velm_s30_k350_message, c.code, 0);
        EXPECT_EQ(object.state, c.state) << c.code;
        EXPECT_EQ(work.hit_flash, c.state == 10 ? 0 : 5) << c.code;
    }
}

TEST_F(ChargerTest, TheOpeningRunSpeedsUpUntilTheGroundStaysLevelThenBrakes) {
    ground = 30.0f;
    object.y = 50.0f;
    player_distance = 600.0f;
    enter(1);
    std::vector<float> speeds;
    for (int t = 0; t < 12; ++t) {
        tick();
        speeds.push_back(work.speed);
        // The height repeats from the second frame on: the run brakes from the third.
    }
    EXPECT_EQ(speeds, (std::vector<float>{15, 20, 15, 10, 10, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(object.state, 2);
}

TEST_F(ChargerTest, OnAChangingGroundItKeepsSpeedingUpToFifty) {
    player_distance = 400.0f;
    enter(1);
    std::vector<float> speeds;
    for (int t = 0; t < 10; ++t) {
        ground = static_cast<float>(t);
        tick();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{15, 20, 25, 30, 35, 40, 45, 50, 50, 50}));
    // Level ground: the frame that finds it still runs at 50, then the brake takes 5 a frame.
    tick();
    EXPECT_EQ(work.speed, 50.0f);
    for (int t = 0; t < 6; ++t) {
        tick();
    }
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(object.state, 1);
    tick();
    tick();
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(object.state, 3) << "the player within 500";
}

TEST_F(ChargerTest, ABumpBrakesByTwoThenTheRunGoesOnFromTheYaw) {
    object.rotation_y = 60.0f;
    player_distance = 600.0f;
    enter(1);
    for (int t = 0; t < 4; ++t) {
        ground = static_cast<float>(t);
        tick();
    }
    ASSERT_EQ(work.speed, 30.0f);
    contact = 1;
    reversed = 250.0f;
    ground = 10.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.heading, 250.0f);
    EXPECT_EQ(object.rotation_y, 60.0f);
    std::vector<float> speeds;
    for (int t = 0; t < 13; ++t) {
        ground = 20.0f + static_cast<float>(t);
        tick();
        speeds.push_back(work.speed);
    }
    // 35 from the bump's own frame, then down by 2 to 9, where it turns back to its yaw and runs
    // on in its phase in the same frame.
    EXPECT_EQ(speeds, (std::vector<float>{33, 31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 14}));
    EXPECT_EQ(work.heading, 60.0f);
    EXPECT_EQ(object.rotation_y, 60.0f);
}

TEST_F(ChargerTest, ItsDeathHopsSpinsEndsTheFollowerAndLandsDestroyed) {
    const velm_object_record follower{mem, make_child(object, 0)};
    work_of(follower).first_call = 1;
    object.rotation_y = 340.0f;
    work.velocity_x = 5.0f;
    enter(10);
    tick();
    EXPECT_EQ(follower.state, 10);
    EXPECT_EQ(work_of(follower).first_call, 1) << "its frame counter runs on";
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0].args[1], 0u);
    EXPECT_EQ(work.velocity_x, 0.0f);
    const auto hop = calls_to(fn3::velm_object_set_vertical_motion);
    ASSERT_EQ(hop.size(), 1u);
    EXPECT_EQ(std::bit_cast<float>(hop[0].args[1]), 24.0f);
    EXPECT_EQ(object.rotation_y, 20.0f);
    EXPECT_EQ(destroyed(), 0u);
    landed = 1;
    tick();
    EXPECT_EQ(object.rotation_y, 60.0f);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(ChargerTest, AChargeWithoutAFollowerStartsOnTheAimAlone) {
    player_distance = 700.0f;
    turned = 10.0f;
    player_angle = 5.0f;
    ended = 1;
    enter(3);
    tick();
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{1});
}

}  // namespace charger_test
