// Section 19's creatures: kind 66 guards, charges, brakes and walks home; kind 67 watches; both
// rise, stretch and shrink when shot down, and exist only while flag 98 is clear and 123 set.
#include "game/section19/creatures.h"
#include "game/section00/random_angles.h"
#include "game/section19/addresses.h"
#include "game/section19/hook_sites.h"
#include "section19_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section19_creatures_test {

using namespace game::section19;
using namespace section19_world;

class CreatureTest : public Section19Test {
protected:
    CreatureTest() {
        set_flags({kCreaturesFlag});
        stand_in_floor_probe();
        stand_in(fn0::velm_atan2_deg360, [this](std::uint8_t*, guest_context* c) {
            home_asked.push_back({guest_fpr_s(c, 12), guest_fpr_s(c, 14)});
            guest_set_fpr_s(c, 0, home_angle);
        });
        // The cartridge's state table: every entry names a place in the routine.
        for (std::uint32_t i = 0; i < kGuardStateEntries; ++i) {
            mem.set_u32(kGuardStateTable + 4 * i, 0x8023E7F0 + 4 * i);
        }
        object.x = 100.0f;
        object.z = -50.0f;
        work.home_x = 100;
        work.home_z = -50;
    }

    void tick_guard() { call().call_at(fn::velm_s19_penguin_8023E7D0); }
    void tick_watcher() { call().call_at(fn::velm_s19_8023EC14); }

    float home_angle = 0.0f;
    std::vector<std::array<float, 2>> home_asked;
};

// Neither creature is made with flag 98 set or flag 123 clear; made, each starts its two sprite
// scripts in part slots 2 and 3, and kind 66 keeps the spawn rotation as its home heading.
TEST_F(CreatureTest, TheCreaturesAreMadeOnlyWhileFlag98IsClearAndFlag123Set) {
    struct Kind {
        std::uint32_t spawn;
        std::uint32_t list;
        std::array<std::uint32_t, 2> scripts;
    };
    const Kind kinds[] = {{0x8023DF8C, 0x8023ED60, {0x8023ED48, 0x8023ED54}},
                          {0x8023E8B0, 0x8023EDAC, {0x8023ED94, 0x8023EDA0}}};
    created = made.address();
    for (const Kind& k : kinds) {
        for (const auto& flags : {std::vector<std::uint32_t>{98, 123}, std::vector<std::uint32_t>{},
                                  std::vector<std::uint32_t>{98}, std::vector<std::uint32_t>{123}}) {
            SCOPED_TRACE(testing::Message() << std::hex << k.spawn << std::dec << " " << flags.size());
            set_flags({});
            for (const std::uint32_t f : flags) {
                set_flag(f);
            }
            made_work.value_float[12] = -1.0f;
            spawn_at(5, 6, 7, 135, 0);
            forget_calls();
            call().call_at(k.spawn);
            const bool made_it = flags == std::vector<std::uint32_t>{123};
            ASSERT_EQ(recent(fn3::velm_object_create_group).size(), made_it ? 1u : 0u);
            if (!made_it) {
                continue;
            }
            EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], k.list);
            const auto scripts = recent(fn0::velm_object_part_start_sprite_anim);
            ASSERT_EQ(scripts.size(), 2u);
            EXPECT_EQ(scripts[0].args[1], 2u);
            EXPECT_EQ(scripts[0].args[2], k.scripts[0]);
            EXPECT_EQ(scripts[1].args[1], 3u);
            EXPECT_EQ(scripts[1].args[2], k.scripts[1]);
            EXPECT_EQ(bits(made_work.value_float[12]), bits(k.spawn == 0x8023DF8C ? 135.0f : -1.0f));
        }
    }
}

// Guarding with home heading 35 from heading 0: it turns 10 degrees a tick and stops at 30, within
// 10 of home, without snapping; the heading goes to the yaw through the native layer's site. The
// player at 600 horizontally leaves it guarding, at 599.5 it charges.
TEST_F(CreatureTest, Kind66GuardsTurningHomeInTenDegreeStepsUntilThePlayerIsWithin600) {
    work.value_float[12] = 35.0f;
    work.heading = 0.0f;
    work.first_call = 0;
    flat_distance = 600.0f;
    std::vector<float> headings;
    for (int t = 0; t < 6; ++t) {
        stage_overlay_test::g_world_equation_sites.clear();
        tick_guard();
        headings.push_back(work.heading);
        EXPECT_EQ(bits(object.rotation_y), bits(work.heading));
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{site::kGuardTurnSite});
    }
    EXPECT_EQ(headings, (std::vector<float>{10.0f, 20.0f, 30.0f, 30.0f, 30.0f, 30.0f}));
    EXPECT_EQ(object.state, kGuarding);
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    flat_distance = 599.5f;
    tick_guard();
    EXPECT_EQ(object.state, kCharging);
    EXPECT_EQ(work.first_call, 0);
}

// Charging: it turns toward the player (20 degrees at most) and runs (speed 20, animation 2) only
// when it faces the player within 20 degrees; the yaw follows the heading.
TEST_F(CreatureTest, Kind66RunsOnlyFacingThePlayerWithinTwentyDegrees) {
    struct Case {
        float heading;
        float player;
        bool runs;
    };
    const Case cases[] = {{100.0f, 80.0f, true}, {100.0f, 79.5f, false}, {10.0f, 350.0f, true},
                          {350.0f, 10.0f, true}, {0.0f, 21.0f, false},   {200.0f, 180.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.player);
        object.state = kCharging;
        work.first_call = 0;
        turned = c.heading;
        player_angle = c.player;
        forget_calls();
        tick_guard();
        EXPECT_EQ(bits(work.heading), bits(c.heading));
        EXPECT_EQ(bits(object.rotation_y), bits(c.heading));
        EXPECT_EQ(bits(work.speed), bits(c.runs ? 20.0f : 0.0f));
        EXPECT_EQ(animations(), c.runs ? std::vector<std::uint32_t>{2} : std::vector<std::uint32_t>{});
        EXPECT_EQ(work.counter[0], c.runs ? 1 : 0);
        EXPECT_EQ(object.state, kCharging);
    }
}

// Running, it brakes once the player is within 300 (three-dimensional), or at once when its way is
// blocked, running or not.
TEST_F(CreatureTest, Kind66BrakesNearThePlayerOrWhenBlocked) {
    object.state = kCharging;
    work.first_call = 1;
    work.counter[0] = 1;
    player_distance = 300.0f;
    tick_guard();
    EXPECT_EQ(object.state, kCharging);
    player_distance = 299.5f;
    tick_guard();
    EXPECT_EQ(object.state, kBraking);
    object.state = kCharging;
    work.counter[0] = 0;
    player_distance = 5000.0f;
    blocked = 1;
    tick_guard();
    EXPECT_EQ(object.state, kBraking);
    const auto checks = recent(fn3::velm_s3_demo_801E7B78);
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.back().args[1], 1u);
    EXPECT_EQ(checks.back().args[2], bits(100.0f));
}

// Braking: speed 20 down by 2 a tick to 2 over animation 3 (held), turning 10 degrees toward the
// player without turning the yaw; at the animation's end it brakes again from 20 while the player
// stays within 300, and walks home once the player is further.
TEST_F(CreatureTest, Kind66BrakesFromTwentyByTwoAndRepeatsWhileThePlayerStaysNear) {
    object.state = kBraking;
    work.first_call = 0;
    player_distance = 100.0f;
    turned = 77.0f;
    object.rotation_y = 5.0f;
    std::vector<float> speeds;
    for (int t = 0; t < 12; ++t) {
        tick_guard();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds,
              (std::vector<float>{18.0f, 16.0f, 14.0f, 12.0f, 10.0f, 8.0f, 6.0f, 4.0f, 2.0f, 2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(bits(work.heading), bits(77.0f));
    EXPECT_EQ(bits(object.rotation_y), bits(5.0f));
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{3});
    ended = 1;
    tick_guard();
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(object.state, kBraking);
    ended = 0;
    tick_guard();
    EXPECT_EQ(bits(work.speed), bits(18.0f)) << "again from 20";
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{3, 3}));
    player_distance = 300.0f;
    ended = 1;
    tick_guard();
    EXPECT_EQ(object.state, kWalkingHome);
}

// Walking home from 100 units off: it turns toward home by 20 degrees a tick, and facing it within
// 20 takes the exact heading home, speed 15 and animation 1; it stops where the squared distance is
// at most 225, without snapping onto its creation point, and guards again.
TEST_F(CreatureTest, Kind66WalksHomeAndStopsWithinOneStepWithoutSnapping) {
    object.state = kWalkingHome;
    work.first_call = 0;
    work.heading = 300.0f;
    home_angle = 0.0f;
    object.x = 100.0f;
    object.z = -150.0f;
    stand_in(fn3::velm_object_set_velocity_from_heading,
             [this](std::uint8_t*, guest_context*) { object.z = object.z + work.speed; });
    std::vector<float> headings;
    for (int t = 0; t < 4; ++t) {
        tick_guard();
        headings.push_back(work.heading);
    }
    EXPECT_EQ(headings, (std::vector<float>{320.0f, 340.0f, 0.0f, 0.0f}));
    EXPECT_EQ(home_asked[0], (std::array<float, 2>{0.0f, 100.0f}));
    EXPECT_EQ(bits(work.speed), bits(15.0f));
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{1});
    int t = 0;
    while (object.state == kWalkingHome && t < 20) {
        tick_guard();
        ++t;
    }
    EXPECT_EQ(object.state, kGuarding);
    EXPECT_EQ(bits(work.speed), bits(0.0f));
    EXPECT_EQ(bits(object.z), bits(-60.0f)) << "15 a tick from -135: -60 is within 15 of -50";
}

// States 5 to 9, and values outside 1-10, run no state routine, and the dispatch never reaches the
// switch error (which would end the program); every state but the defeat stands on the ground.
TEST_F(CreatureTest, Kind66DoesNothingInStatesFiveToNine) {
    first_height = 12.25f;
    for (const std::int32_t state : {5, 6, 7, 8, 9, 0, 11, -1}) {
        SCOPED_TRACE(state);
        object.state = state;
        work.first_call = 0;
        work.speed = 4.5f;
        object.y = 0.0f;
        forget_calls();
        tick_guard();
        EXPECT_EQ(object.state, state);
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(bits(work.speed), bits(4.5f));
        EXPECT_EQ(bits(object.y), bits(12.25f)) << "it stands on the ground";
    }
}

// A state table a patched cartridge points outside the overlay's code ends the program through the
// switch error, naming the routine.
TEST_F(CreatureTest, APatchedStateTableEndsThroughTheSwitchError) {
    mem.set_u32(kGuardStateTable + 4 * 5, 0x80100000);
    object.state = 6;
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), tick_guard()), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s19_penguin_8023E7D0 at 0x8023E7D0 for jump table at 0x8023EDE8");
}

// Watching: it faces the player 10 degrees a tick; the player within 300 horizontally plays
// animation 1 once (held), and after its end the next approach plays it again.
TEST_F(CreatureTest, Kind67PlaysItsAnimationOnceAnApproach) {
    work.first_call = 0;
    turned = 42.0f;
    flat_distance = 300.0f;
    tick_watcher();
    tick_watcher();
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(bits(object.rotation_y), bits(42.0f));
    flat_distance = 299.5f;
    for (int t = 0; t < 5; ++t) {
        tick_watcher();
    }
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1}));
    ended = 1;
    tick_watcher();
    ended = 0;
    tick_watcher();
    tick_watcher();
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1, 0, 1}));
    EXPECT_TRUE(recent(fn3::velm_object_set_velocity_from_heading).empty()) << "it never moves";
}

// Shot down: velocity y 30 (kind 66 also stops flat), the part's scale 1.0 falling by K1 while the
// body stretches (float_expectations.py, K1 0.2, K2 0.375), each store at its site; removed on the
// tick the part's scale is K1 or less (compared as doubles). With flag 98 set it goes at once.
TEST_F(CreatureTest, ADefeatedCreatureRisesStretchesAndIsRemoved) {
    struct Kind {
        std::uint32_t behaviour;
        std::uint32_t shrink;
        std::uint32_t stretch;
        std::array<std::uint32_t, 4> sites;
        bool stops_flat;
    };
    const Kind kinds[] = {
        {0x8023E7D0, 0x8023EDD8, 0x8023EDE0, {0x8023E780, 0x8023E784, 0x8023E788, 0x8023E7A8}, true},
        {0x8023EC14, 0x8023EE10, 0x8023EE18, {0x8023EBC4, 0x8023EBC8, 0x8023EBCC, 0x8023EBEC}, false}};
    const std::array<std::array<std::uint32_t, 3>, 5> expected{{{0x3F6C0000, 0x3F99999A, 0x3F4CCCCD},
                                                                {0x3F378000, 0x3FC7AE15, 0x3F19999A},
                                                                {0x3F16B000, 0x3FEC8B44, 0x3ECCCCCE},
                                                                {0x3F022E00, 0x40050482, 0x3E4CCCCF},
                                                                {0x3EEAB980, 0x4010D068, 0x330CCCCD}}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(testing::Message() << std::hex << k.behaviour);
        mem.set_f64(k.shrink, 0.2);
        mem.set_f64(k.stretch, 0.375);
        set_flags({kCreaturesFlag});
        object.state = 10;
        work.first_call = 0;
        object.scale_x = 1.25f;
        object.scale_y = 0.75f;
        object.scale_z = 9.0f;
        work.velocity_x = 4.0f;
        work.velocity_z = -4.0f;
        object.y = 500.0f;
        forget_calls();
        for (std::size_t t = 0; t < expected.size(); ++t) {
            SCOPED_TRACE(t);
            stage_overlay_test::g_world_equation_sites.clear();
            call().call_at(k.behaviour);
            EXPECT_EQ(bits(object.scale_x), expected[t][0]);
            EXPECT_EQ(bits(object.scale_z), expected[t][0]);
            EXPECT_EQ(bits(object.scale_y), expected[t][1]);
            EXPECT_EQ(bits(work.target_scale), expected[t][2]);
            EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
                      (std::vector<std::uint32_t>{k.sites.begin(), k.sites.end()}));
            EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
        }
        EXPECT_EQ(bits(work.velocity_y), bits(30.0f));
        EXPECT_EQ(bits(work.velocity_x), bits(k.stops_flat ? 0.0f : 4.0f));
        EXPECT_EQ(bits(object.y), bits(500.0f)) << "no ground standing while defeated";
        const auto scales = recent(fn3::velm_object_set_scale);
        ASSERT_EQ(scales.size(), expected.size());
        EXPECT_EQ(scales.back().args[2], expected.back()[2]);
        call().call_at(k.behaviour);
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);

        set_flags({kCreaturesFlag, kCreaturesGoneFlag});
        work.first_call = 0;
        forget_calls();
        call().call_at(k.behaviour);
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u) << "flag 98: at once";
        EXPECT_TRUE(recent(fn3::velm_object_set_scale).empty());
    }
}

}  // namespace section19_creatures_test
