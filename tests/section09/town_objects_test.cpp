// Section 9's scenery, kind 543, kind 587, its flag queries and its exit, kind 590, through their
// spawn, contact and behaviour routines.
#include "game/section09/addresses.h"
#include "game/section09/hook_sites.h"
#include "game/section09/scenery.h"
#include "game/section09/town_exit.h"
#include "runtime/native_hooks/object_library.h"
#include "section09_world.h"

#include <cstdint>
#include <vector>

namespace section09_town_objects_test {

using namespace game::section09;
using namespace section09_world;

using TownTest = Section09Test;

bool created_small(const game::section00::velm_object_record& r) {
    return bits(r.scale_x) == bits(0.7f) && bits(r.scale_y) == bits(0.7f) && bits(r.scale_z) == bits(0.7f);
}

// In area 150 kind 543 is left out once flag 9 is set, unless flag 126 is set too.
TEST_F(TownTest, Kind543IsLeftOutInArea150OnceFlag9IsSetWhileFlag126IsClear) {
    struct Case {
        std::int16_t area;
        std::initializer_list<std::uint32_t> flags;
        bool made;
    };
    const Case cases[] = {{150, {}, true}, {150, {9}, false}, {150, {9, 126}, true}, {151, {9}, true}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " flags " << c.flags.size());
        set_area(c.area);
        set_flags(c.flags);
        made.scale_x = 1.0f;
        forget_calls();
        call().call(velm_s9_8023DA38);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_EQ(groups[0].args[0], kKind543List);
            EXPECT_TRUE(created_small(made));
        }
    }
}

// In area 150 with flag 126 clear, flags 4 to 8 all set remove kind 543.
TEST_F(TownTest, Kind543GoesAwayInArea150OnceFlags4To8AreSet) {
    struct Case {
        std::int16_t area;
        std::initializer_list<std::uint32_t> flags;
        bool removed;
    };
    const Case cases[] = {{150, {4, 5, 6, 7, 8}, true},
                          {150, {4, 5, 6, 8}, false},
                          {150, {4, 5, 6, 7, 8, 126}, false},
                          {151, {4, 5, 6, 7, 8}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " flags " << c.flags.size());
        set_area(c.area);
        set_flags(c.flags);
        forget_calls();
        call().call_at(fn::velm_s9_8023DB14);
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), c.removed ? 1u : 0u);
    }
}

TEST_F(TownTest, Kind587IsCreatedOnlyWithFlag1SetAndFlag126Clear) {
    struct Case {
        std::initializer_list<std::uint32_t> flags;
        bool made;
    };
    const Case cases[] = {{{1}, true}, {{}, false}, {{1, 126}, false}, {{126}, false}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.size());
        set_flags(c.flags);
        forget_calls();
        call().call(velm_s9_8023DBA4);
        ASSERT_EQ(recent(fn3::velm_object_create_group).size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_TRUE(created_small(made));
            const auto animations = recent(fn0::velm_object_part_set_animation);
            ASSERT_EQ(animations.size(), 1u);
            EXPECT_EQ(animations[0].args[0], made.address());
            EXPECT_EQ(animations[0].args[2], 0u);
        }
    }
}

// The flag queries: selector 1 asks whether one of flags 4-8 is still clear, selector 2 whether
// flag 1 is set and flag 3 clear; the area query answers only in area 150.
TEST_F(TownTest, TheFlagQueriesAnswerBySelectorFlagsAndArea) {
    struct Case {
        std::int16_t area;
        std::uint32_t selector;
        std::initializer_list<std::uint32_t> flags;
        std::uint32_t flag_answer;
        std::uint32_t area_answer;
    };
    const Case cases[] = {
        {150, 1, {4, 5, 6, 7}, 1, 1}, {150, 1, {4, 5, 6, 7, 8}, 0, 0}, {151, 1, {}, 1, 0},
        {150, 2, {1}, 1, 1},          {150, 2, {1, 3}, 0, 0},          {150, 2, {3}, 0, 0},
        {150, 3, {1, 4}, 0, 0},       {150, 0xFFFF0002, {1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " selector " << c.selector);
        set_area(c.area);
        set_flags(c.flags);
        EXPECT_EQ(call(velm_s9_8023D94C, {c.selector}).v0(), c.flag_answer);
        EXPECT_EQ(call(velm_s9_8023D9F8, {c.selector}).v0(), c.area_answer);
    }
}

// Kind 590: only the player's touch while idle, with flag 126 set and flag 128 clear, starts it.
TEST_F(TownTest, TheExitStartsOnlyOnAValidTouch) {
    struct Case {
        std::int32_t code;
        float speed;
        std::initializer_list<std::uint32_t> flags;
        bool starts;
    };
    const Case cases[] = {{3, 0.0f, {126}, true},  {3, 0.0f, {126, 128}, false}, {3, 0.0f, {}, false},
                          {4, 0.0f, {126}, false}, {0, 0.0f, {126}, false},      {3, 4.0f, {126}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " speed " << c.speed);
        set_flags(c.flags);
        work.speed = c.speed;
        forget_calls();
        mem.set_s32(game::section03::kContactCode, c.code);
        call().call_at(fn::velm_s9_8023E010);
        EXPECT_EQ(bits(work.speed), bits(c.starts ? 10.0f : c.speed));
        const auto frozen = recent(fn3::velm_world_set_running);
        const auto running = recent(fn3::velm_object_set_running);
        ASSERT_EQ(frozen.size(), c.starts ? 1u : 0u);
        ASSERT_EQ(running.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(frozen[0].args[0], 0u);
            EXPECT_EQ(running[0].args[0], 1u);
            EXPECT_EQ(running[0].args[1], object.address());
        }
    }
}

// A valid touch slides the exit 9, 8, ..., 1 units along heading 270 (45 in all); the fade to
// black starts on the tick it stops and area 374 is requested 15 ticks later.
TEST_F(TownTest, TheExitSlides45UnitsFadesAndRequestsArea374FifteenTicksLater) {
    set_flags({126});
    work.first_call = 0;
    call().call_at(fn::velm_s9_8023E0B8);
    EXPECT_EQ(bits(work.heading), bits(270.0f));
    mem.set_s32(game::section03::kContactCode, 3);
    call().call_at(fn::velm_s9_8023E010);
    forget_calls();
    stage_overlay_test::g_world_equation_sites.clear();
    std::vector<float> speeds;
    int fade_tick = -1;
    int area_tick = -1;
    for (int t = 0; t < 40; ++t) {
        call().call_at(fn::velm_s9_8023E0B8);
        speeds.push_back(work.speed);
        if (fade_tick < 0 && !recent(fn0::velm_fade_out_start).empty()) {
            fade_tick = t;
        }
        if (area_tick < 0 && !recent(fn3::velm_world_request_area_number).empty()) {
            area_tick = t;
        }
    }
    float moved = 0.0f;
    for (int t = 0; t < 40; ++t) {
        moved += speeds[t];
    }
    EXPECT_EQ(bits(moved), bits(45.0f));
    EXPECT_EQ(bits(speeds[8]), bits(1.0f));
    EXPECT_EQ(fade_tick, 9);
    EXPECT_EQ(bits(speeds[9]), bits(0.0f));
    EXPECT_EQ(area_tick, 9 + 15);
    EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), 40u);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.size(), 10u);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites[0], site::kExitCountdownSite);
    EXPECT_EQ(recent(fn0::velm_fade_set_rect).at(0).args, (std::array<std::uint32_t, 4>{0, 0, 320, 240}));
    EXPECT_EQ(recent(fn0::velm_fade_set_colour).at(0).args, (std::array<std::uint32_t, 4>{0, 0, 0, 16}));
    EXPECT_EQ(recent(fn0::velm_fade_set_clear).size(), 1u);
    const auto areas = recent(fn3::velm_world_request_area_number);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].args[0], 374u);
    EXPECT_EQ(areas[0].args[1], 1u);
    EXPECT_EQ(work.counter[0], 0);
}

// Every behaviour asks the native layer first with its own address and the overlay's ROM address,
// enemy kind 478 through the enemy entry; kind 546 runs kind 541's routine in state 1 only.
TEST_F(TownTest, EachBehaviourAsksTheNativeLayerWithItsOwnAddress) {
    struct Seen {
        std::uint32_t address;
        std::uint32_t rom;
        bool enemy;
    };
    static std::vector<Seen> seen;
    seen.clear();
    velm_native_enemy_update_gate.install(
        [](std::uint8_t*, guest_context*, std::uint32_t address, std::uint32_t rom, guest_func) {
            seen.push_back({address, rom, false});
            return false;
        });
    velm_native_enemy_update.install(
        [](std::uint8_t*, guest_context*, std::uint32_t address, std::uint32_t rom, guest_func) {
            seen.push_back({address, rom, true});
            return false;
        });
    struct Case {
        std::uint32_t behaviour;
        std::int32_t state;
        std::vector<std::uint32_t> asked;
        bool enemy;
    };
    const Case cases[] = {
        {fn::velm_s9_8023D768, 1, {fn::velm_s9_8023D768}, false},
        {fn::velm_s9_8023D844, 1, {fn::velm_s9_8023D844}, false},
        {fn::velm_s9_8023D854, 1, {fn::velm_s9_8023D854, fn::velm_s9_8023D844}, false},
        {fn::velm_s9_8023D854, 2, {fn::velm_s9_8023D854}, false},
        {fn::velm_s9_8023DB14, 1, {fn::velm_s9_8023DB14}, false},
        {fn::velm_s9_8023DC78, 1, {fn::velm_s9_8023DC78}, false},
        {fn::velm_s9_8023E0B8, 1, {fn::velm_s9_8023E0B8}, false},
        {fn::velm_s9_8023D944, 1, {fn::velm_s9_8023D944}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.behaviour << " state " << c.state);
        seen.clear();
        object.state = c.state;
        call().call_at(c.behaviour);
        ASSERT_EQ(seen.size(), c.asked.size());
        for (std::size_t n = 0; n < seen.size(); ++n) {
            EXPECT_EQ(seen[n].address, c.asked[n]);
            EXPECT_EQ(seen[n].rom, kRomAddress);
            EXPECT_EQ(seen[n].enemy, c.enemy);
        }
    }
}

}  // namespace section09_town_objects_test
