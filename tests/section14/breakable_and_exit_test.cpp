// Section 14's breakable object (kind 577), its exit (kind 585), its spare spawn routines, and the
// native layer's offer of the tick that every behaviour of the overlay asks first.
#include "game/section14/breakable_and_exit.h"
#include "game/section14/addresses.h"
#include "game/section14/column.h"
#include "game/section14/shuttle.h"
#include "runtime/native_hooks/object_library.h"
#include "section14_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace section14_breakable_and_exit_test {

using namespace game::section14;
using namespace section14_world;

using BreakableTest = Section14Test;

// Made only while the flag its spawn point names is clear, flag 0 like any other; a number past
// the game state's flags names none, so the object is made.
TEST_F(BreakableTest, Kind577IsMadeOnlyWhileItsFlagIsClear) {
    struct Case {
        std::int16_t flag;
        std::initializer_list<std::uint32_t> set;
        bool made;
    };
    const Case cases[] = {{44, {}, true}, {44, {44}, false}, {44, {45}, true},      {0, {0}, false},
                          {0, {}, true},  {-3, {}, true},    {32000, {0, 44}, true}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        set_flags(c.set);
        made_work.counter[8] = 5;
        forget_calls();
        spawn_at(5, 6, 7, 8, c.flag);
        call().call_at(fn::velm_s14_8023E08C);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), c.made ? 1u : 0u);
        EXPECT_EQ(recent(fn0::velm_object_part_set_animation).size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_EQ(groups[0].args[0], 0x8023E554u);
            EXPECT_EQ(made_work.counter[8], c.flag);
            EXPECT_EQ(recent(fn0::velm_object_part_set_animation)[0].args[0], made.address());
        }
    }
}

// A hit flashes it; the last hit point puts it in state 10, where it sets its flag and is removed
// with its drop. A flag number past the game state's flags sets nothing.
TEST_F(BreakableTest, Kind577BreaksOnItsLastHitPointAndSetsItsFlag) {
    set_flags({});
    work.counter[8] = 61;
    contact(1, -1);
    call().call_at(0x8023E14C);
    EXPECT_EQ(work.hit_flash, 30);
    EXPECT_EQ(object.state, 1);
    call().call_at(fn::velm_s14_8023E1E8);
    EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
    EXPECT_FALSE(flag(61));

    contact(0, -1);
    call().call_at(0x8023E14C);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.hit_flash, 0);
    call().call_at(fn::velm_s14_8023E1E8);
    EXPECT_TRUE(flag(61));
    ASSERT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop)[0].args[0], object.address());

    for (const std::int16_t unnamed : {std::int16_t{-1}, std::int16_t{31000}}) {
        set_flags({});
        forget_calls();
        work.counter[8] = unnamed;
        call().call_at(fn::velm_s14_8023E1E8);
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
        EXPECT_FALSE(flag(0));
    }
}

class ExitTest : public Section14Test {
protected:
    ExitTest() {
        stand_in(fn3::velm_object_player_within_radius, [this](std::uint8_t*, guest_context* c) {
            radii.push_back(static_cast<std::uint32_t>(c->r[5]));
            c->r[2] = player_near ? 1 : 0;
        });
        work.first_call = 0;
    }
    bool exit_taken() const { return !recent(fn0::velm_fade_out_start).empty(); }

    bool player_near = true;
    std::vector<std::uint32_t> radii;
};

// The player within 300 with flag 31 clear: the world is frozen but for the exit, the screen
// fades to black 16 levels a frame, and 16 frames later area 360 is asked for with transition 2;
// the exit then starts over, and takes the way again while the player stays.
TEST_F(ExitTest, Kind585FreezesTheWorldFadesAndAsksForArea360SixteenFramesLater) {
    set_flags({120});
    call().call_at(fn::velm_s14_8023E2D4);
    EXPECT_EQ(radii, std::vector<std::uint32_t>{bits(300.0f)});
    ASSERT_EQ(recent(fn3::velm_world_set_running).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_world_set_running)[0].args[0], 0u);
    ASSERT_EQ(recent(fn3::velm_object_set_running).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_set_running)[0].args[0], 1u);
    EXPECT_EQ(recent(fn3::velm_object_set_running)[0].args[1], object.address());
    EXPECT_EQ(recent(fn0::velm_fade_set_rect).at(0).args, (std::array<std::uint32_t, 4>{0, 0, 320, 240}));
    EXPECT_EQ(recent(fn0::velm_fade_set_colour).at(0).args, (std::array<std::uint32_t, 4>{0, 0, 0, 16}));
    EXPECT_EQ(recent(fn0::velm_fade_set_clear).size(), 1u);
    EXPECT_EQ(recent(fn0::velm_fade_out_start).size(), 1u);
    EXPECT_EQ(work.first_call, 1);

    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        forget_calls();
        call().call_at(fn::velm_s14_8023E2D4);
        const auto areas = recent(fn3::velm_world_request_area_number);
        EXPECT_FALSE(exit_taken());
        if (n < 16) {
            EXPECT_TRUE(areas.empty());
            EXPECT_EQ(work.first_call, n + 1);
            continue;
        }
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0].args[0], 360u);
        EXPECT_EQ(areas[0].args[1], 2u);
        EXPECT_EQ(work.first_call, 0);
    }
    EXPECT_EQ(radii.size(), 1u) << "the player is not asked for while the fade runs";
    forget_calls();
    call().call_at(fn::velm_s14_8023E2D4);
    EXPECT_TRUE(exit_taken()) << "the player stayed near";
}

TEST_F(ExitTest, Kind585TakesTheWayOnlyWithThePlayerNearAndFlag31Clear) {
    struct Case {
        bool near;
        std::initializer_list<std::uint32_t> set;
        bool taken;
    };
    const Case cases[] = {{true, {120}, true}, {true, {120, 31}, false}, {false, {120}, false}, {true, {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.set.size());
        set_flags(c.set);
        player_near = c.near;
        work.first_call = 0;
        forget_calls();
        for (int n = 0; n <= 16; ++n) {
            call().call_at(fn::velm_s14_8023E2D4);
        }
        EXPECT_EQ(exit_taken(), c.taken);
        EXPECT_EQ(recent(fn3::velm_world_set_running).size(), c.taken ? 1u : 0u);
        EXPECT_EQ(recent(fn3::velm_world_request_area_number).size(), c.taken ? 1u : 0u);
    }
}

// The exit is made while flag 120 is set; the first spare object while 120 is set and 31 clear,
// with its sprite script in part 2 and animation 0; the second spare object always.
TEST_F(ExitTest, TheExitAndTheSpareObjectsAreMadeByTheirFlags) {
    struct Case {
        std::uint32_t spawn;
        std::initializer_list<std::uint32_t> set;
        std::uint32_t list;  // 0: nothing made
    };
    const Case cases[] = {
        {fn::velm_s14_8023E23C, {120}, 0x8023E570}, {fn::velm_s14_8023E23C, {120, 31}, 0x8023E570},
        {fn::velm_s14_8023E23C, {31}, 0},           {fn::velm_s14_8023E3AC, {120}, 0x8023E598},
        {fn::velm_s14_8023E3AC, {120, 31}, 0},      {fn::velm_s14_8023E3AC, {}, 0},
        {fn::velm_s14_8023E480, {}, 0x8023E5B4},    {fn::velm_s14_8023E480, {31}, 0x8023E5B4},
    };
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.spawn << " " << c.set.size());
        set_flags(c.set);
        forget_calls();
        spawn_at(-5, 6, 70, 180, 0);
        call().call_at(c.spawn);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), c.list != 0 ? 1u : 0u);
        if (c.list != 0) {
            EXPECT_EQ(groups[0].args, (std::array<std::uint32_t, 4>{c.list, bits(-5.0f), bits(6.0f), bits(70.0f)}));
            EXPECT_EQ(group_headings.back(), bits(180.0f));
        }
        const bool spare = c.spawn == fn::velm_s14_8023E3AC && c.list != 0;
        const auto scripts = recent(fn0::velm_object_part_start_sprite_anim);
        ASSERT_EQ(scripts.size(), spare ? 1u : 0u);
        EXPECT_EQ(recent(fn0::velm_object_part_set_animation).size(), spare ? 1u : 0u);
        if (spare) {
            EXPECT_EQ(scripts[0].args,
                      (std::array<std::uint32_t, 4>{made.address(), 2, 0x8023E58C, scripts[0].args[3]}));
        }
    }
}

// Every behaviour asks the native layer's object gate first, with its own address and the
// overlay's ROM address, and returns at once when the layer ran it; none asks the enemy entry.
TEST_F(ExitTest, EachBehaviourAsksTheNativeLayerWithItsOwnAddress) {
    struct Seen {
        std::uint32_t address;
        std::uint32_t rom;
    };
    static std::vector<Seen> seen;
    static bool ran_natively = false;
    seen.clear();
    velm_native_enemy_update_gate.install(
        [](std::uint8_t*, guest_context*, std::uint32_t address, std::uint32_t rom, guest_func) {
            seen.push_back({address, rom});
            return ran_natively;
        });
    velm_native_enemy_update.install([](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) {
        ADD_FAILURE() << "an object kind asked the enemy entry";
        return false;
    });
    const std::uint32_t behaviours[] = {fn::velm_s14_8023D6E0, fn::velm_s14_8023D7D0, fn::velm_s14_8023DB44,
                                        fn::velm_s14_8023DEA4, fn::velm_s14_8023E1E8, fn::velm_s14_8023E2D4};
    set_flags({120});
    for (const bool native : {false, true}) {
        ran_natively = native;
        for (const std::uint32_t behaviour : behaviours) {
            SCOPED_TRACE(testing::Message() << std::hex << behaviour << " " << native);
            seen.clear();
            work.first_call = 0;
            call().call_at(behaviour);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].address, behaviour);
            EXPECT_EQ(seen[0].rom, kRomAddress);
            if (native) {
                EXPECT_EQ(work.first_call, 0) << "the routine's own body did not run";
            }
        }
    }
}

}  // namespace section14_breakable_and_exit_test
