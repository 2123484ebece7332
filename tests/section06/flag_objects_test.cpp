// Section 6's kinds 519, 79, 513 and 492 through their spawn and behaviour routines.
#include "game/section06/flag_objects.h"
#include "game/section06/addresses.h"
#include "game/section06/enemy_pair.h"
#include "game/section06/flag60_objects.h"
#include "game/section06/hook_sites.h"
#include "game/section06/machine.h"
#include "game/section06/plate_and_lift.h"
#include "game/section06/sinking_object.h"
#include "game/section06/turning_wheel.h"
#include "section06_world.h"

#include <cstdint>
#include <vector>

namespace section06_flag_objects_test {

using namespace game::section06;
using namespace section06_world;

class Kind79Test : public Section06Test {
protected:
    Kind79Test() { mem.set_f64(kKind79EndScale, 0.1); }

    // Kind 79 handed its scene, at the scale it waits at, with its variant and flag-10 halfword.
    void hand_scene(std::int16_t variant, std::int16_t seen) {
        work.counter[7] = variant;
        work.counter[8] = seen;
        set_scale(0.1f);
        work.counter[0] = 2;  // a phase left from an earlier scene: the scene's set-up restarts it
        enter(kKind79Scene);
    }
    void tick79() { call().call(velm_s6_8023DCE4); }
    // Ticks until the phase leaves `from` (at least one), at most `limit`; the ticks it took.
    int ticks_through(std::int16_t from, int limit) {
        int n = 0;
        do {
            tick79();
            ++n;
        } while (phase() == from && object.state == kKind79Scene && n < limit);
        return n;
    }
};

// The whole scene of variant 1 with flag 10 seen and flags 12 and 13 clear. The tick counts and
// scales come from single-precision steps of 0.05 from 0.1: 18 growing ticks end at 0x3F800001,
// 18 shrinking ticks end at 0x3DCCCCC8, the first below the double 0.1.
TEST_F(Kind79Test, Kind79GrowsTalksGivesItsItemOnceShrinksAndEndsTheScene) {
    object.x = 120.5f;
    object.y = 40.25f;
    object.z = -30.75f;
    created = made.address();
    const std::uint8_t before = item(1);
    hand_scene(1, 1);
    pending = 1;

    EXPECT_EQ(ticks_through(0, 100), 18);
    EXPECT_EQ(bits(object.scale_x), 0x3F800001u);
    EXPECT_EQ(bits(object.scale_y), 0x3F800001u);
    EXPECT_EQ(bits(object.scale_z), 0x3F800001u);
    EXPECT_EQ(bits(work.shadow_size), 0x3F800001u);
    EXPECT_EQ(messages(), std::vector<std::uint32_t>{kKind79RewardWaiting});
    EXPECT_EQ(last_hidden(object.address()), 0u) << "shown when the scene began";
    EXPECT_TRUE(flag(14));

    tick79();
    EXPECT_EQ(phase(), 1) << "waits while the window is open";
    pending = 0;
    tick79();
    EXPECT_TRUE(flag(12));
    EXPECT_FALSE(flag(13));
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{kKind79RewardWaiting, kKind79RewardFlag12}));
    EXPECT_EQ(item(1), before + 1);
    const auto made_calls = recent(fn3::velm_object_create_group);
    ASSERT_EQ(made_calls.size(), 1u);
    EXPECT_EQ(made_calls[0].args[0], game::section03::kDropListD);
    EXPECT_EQ(made_calls[0].args[1], bits(120.5f));
    EXPECT_EQ(made_calls[0].args[2], bits(-9.75f));
    EXPECT_EQ(made_calls[0].args[3], bits(-180.75f));
    EXPECT_EQ(made.state, 10);
    EXPECT_EQ(made_work.hit_flash, 0);
    EXPECT_EQ(recent(fn3::velm_pickup_apply_kind_scale).at(0).args[0], made.address());
    EXPECT_EQ(phase(), 1) << "the reward message is waited for too";

    tick79();
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(item(1), before + 1) << "given once";
    EXPECT_EQ(ticks_through(2, 100), 18);
    EXPECT_EQ(bits(object.scale_x), 0x3DCCCCC8u);
    EXPECT_EQ(bits(object.scale_y), 0x3DCCCCC8u);
    EXPECT_EQ(done_word(), 1);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(last_hidden(object.address()), 1u);
    EXPECT_EQ(last_shadow(), 0u);

    // A second activation starts from the scale it ended with and gives nothing.
    enter(kKind79Scene);
    pending = 0;
    while (object.state == kKind79Scene) {
        tick79();
    }
    EXPECT_EQ(messages().back(), kKind79RewardTaken);
    EXPECT_EQ(item(1), before + 1);
    EXPECT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
}

// The first message by variant, the flag-10 halfword and flags 12 and 13; then the reward's flag
// and message when the window closes (none while the halfword is 0).
TEST_F(Kind79Test, Kind79ChoosesItsMessagesByVariantAndFlags) {
    struct Case {
        std::int16_t variant;
        std::int16_t seen;
        bool flag12;
        bool flag13;
        std::uint32_t first;
        std::uint32_t reward_flag;  // 0: no reward
        std::uint32_t reward;
    };
    const Case cases[] = {
        {1, 0, false, false, kKind79FirstVariant1, 0, 0},
        {0, 0, false, false, kKind79FirstOther, 0, 0},
        {2, 0, true, true, kKind79FirstOther, 0, 0},
        {1, 1, true, false, kKind79RewardTaken, 0, 0},
        {0, 1, false, true, kKind79RewardTaken, 12, kKind79RewardFlag12},
        {0, 1, true, false, kKind79RewardWaiting, 0, 0},
        {2, 1, false, false, kKind79RewardWaiting, 13, kKind79RewardFlag13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " seen " << c.seen);
        call(velm_event_flag_clear, {12});
        call(velm_event_flag_clear, {13});
        if (c.flag12) {
            set_flag(12);
        }
        if (c.flag13) {
            set_flag(13);
        }
        forget_calls();
        hand_scene(c.variant, c.seen);
        ticks_through(0, 100);
        tick79();
        std::vector<std::uint32_t> expected{c.first};
        if (c.reward_flag != 0) {
            expected.push_back(c.reward);
            EXPECT_TRUE(flag(c.reward_flag));
            EXPECT_EQ(phase(), 1);
        } else {
            EXPECT_EQ(phase(), 2) << "no reward: it shrinks as soon as the window closes";
        }
        EXPECT_EQ(messages(), expected);
    }
}

TEST_F(Kind79Test, Kind79CountsTheItemEvenWhenItsPickupCannotBeCreated) {
    const std::uint8_t before = item(1);
    hand_scene(1, 1);
    ticks_through(0, 100);
    tick79();
    EXPECT_EQ(item(1), before + 1);
    EXPECT_EQ(messages().back(), kKind79RewardFlag12);
    EXPECT_TRUE(recent(fn3::velm_pickup_apply_kind_scale).empty());
    EXPECT_EQ(made.state, 1) << "no record was touched";
}

// Created with flag 10 clear it shows animation 1; once the flag is set the behaviour switches it
// to animation 0 on that tick, whatever its state.
TEST_F(Kind79Test, Kind79SpawnsHiddenSmallAndSwitchesItsAnimationWhenFlag10IsSet) {
    created = made.address();
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.x = 300;
    spawn.y = -20;
    spawn.z = 45;
    spawn.parameter[0] = 90;
    spawn.parameter5 = 2;
    call().call(velm_s6_8023D884);
    const auto made_calls = recent(fn3::velm_object_create_group);
    ASSERT_EQ(made_calls.size(), 1u);
    EXPECT_EQ(made_calls[0].args[0], kKind79List);
    EXPECT_EQ(made_calls[0].args[1], bits(300.0f));
    EXPECT_EQ(made_calls[0].args[2], bits(-20.0f));
    EXPECT_EQ(made_calls[0].args[3], bits(45.0f));
    EXPECT_EQ(bits(made.scale_x), bits(0.1f));
    EXPECT_EQ(bits(made.scale_y), bits(0.1f));
    EXPECT_EQ(bits(made.scale_z), bits(0.1f));
    EXPECT_EQ(last_hidden(made.address()), 1u);
    EXPECT_EQ(recent(fn3::velm_object_work_set_byte_2c).at(0).args[0], made.address());
    EXPECT_EQ(last_shadow(), 0u);
    EXPECT_EQ(made_work.counter[7], 2);
    EXPECT_EQ(made_work.counter[8], 0);
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{1});

    work.counter[8] = 0;
    object.state = 5;
    tick79();
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{1}) << "flag 10 still clear";
    set_flag(10);
    tick79();
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(work.counter[8], 1);
    tick79();
    EXPECT_EQ(animations().size(), 2u) << "switched once";

    forget_calls();
    call().call(velm_s6_8023D884);
    EXPECT_EQ(made_work.counter[8], 1) << "created with flag 10 set";
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
}

// The stores of the scale through their sites, in the order the game makes them; the size value
// takes the scale x from f2, as the native layer may hand it back there.
TEST_F(Kind79Test, Kind79StoresItsScaleThroughTheSitesAndTakesTheirValues) {
    velm_native_enemy_equation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t s) {
        stage_overlay_test::g_world_equation_sites.push_back(s);
        if (s == site::kGrowScaleXSite) {
            guest_set_fpr_s(c, 0, 0.375f);
        } else if (s == site::kGrowSizeSite) {
            guest_set_fpr_s(c, 2, guest_fpr_s(c, 2) + 2.0f);
        }
    });
    hand_scene(1, 0);
    tick79();
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kGrowScaleXSite, site::kGrowScaleZSite, site::kGrowScaleYSite,
                                          site::kGrowSizeSite}));
    EXPECT_EQ(bits(object.scale_x), bits(0.375f));
    EXPECT_EQ(bits(object.scale_z), bits(0.375f));
    EXPECT_EQ(bits(object.scale_y), bits(0.375f));
    EXPECT_EQ(bits(work.shadow_size), bits(2.375f));
}

// Every behaviour of the overlay's objects asks the native layer's gate first with its own
// address and the overlay's ROM address; a nonzero answer ends the tick untouched.
TEST_F(Section06Test, EachBehaviourEndsAtOnceWhenTheNativeGateRanIt) {
    struct Seen {
        std::uint32_t address;
        std::uint32_t rom;
    };
    static std::vector<Seen> seen;
    seen.clear();
    velm_native_enemy_update_gate.install(
        [](std::uint8_t*, guest_context*, std::uint32_t address, std::uint32_t rom, guest_func) {
            seen.push_back({address, rom});
            return true;
        });
    set_flag(10);
    set_flag(112);
    object.rotation_y = 17.0f;
    work.counter[8] = 0;
    for (const std::uint32_t behaviour :
         {fn::velm_s6_8023D830, fn::velm_s6_8023DCE4, fn::velm_s6_8023DE34, fn::velm_s6_8023EA4C}) {
        call().call_at(behaviour);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().address, behaviour);
        EXPECT_EQ(seen.back().rom, game::section06::kRomAddress);
    }
    EXPECT_EQ(bits(object.rotation_y), bits(17.0f));
    EXPECT_EQ(work.counter[8], 0);
    EXPECT_EQ(work.first_call, 1);
    EXPECT_TRUE(recent(fn0::velm_object_part_set_hidden).empty());
    EXPECT_TRUE(animations().empty());
}

// The spawn pass runs after the object update, which leaves no object current: each spawn routine
// creates and finishes its group all the same, reading nothing of a current object.
TEST_F(Section06Test, EverySpawnRoutineRunsWhileNoObjectIsCurrent) {
    struct Spawn {
        std::uint32_t routine;
        std::uint32_t list;
    };
    const Spawn spawns[] = {
        {fn::velm_s6_8023D6D0, kKind519List},   {fn::velm_s6_8023D884, kKind79List},
        {fn::velm_s6_8023DD7C, kKind513List},   {fn::velm_s6_8023DEB0, kKind496List},
        {fn::velm_s6_8023E1E4, kEnemyPairList}, {fn::velm_s6_8023E514, kKind490List},
        {fn::velm_s6_8023E714, kKind491List},   {fn::velm_s6_8023E9A0, kKind492List},
        {fn::velm_s6_8023EADC, kKind562List},   {fn::velm_s6_8023EBE8, kKind563List},
        {fn::velm_s6_8023EED8, kKind568List},   {fn::velm_s6_8023F18C, kKind574List},
        {fn::velm_s6_8023F21C, kKind575List},   {fn::velm_s6_8023F3D8, kKind576List},
    };
    created = made.address();
    stand_in(fn3::velm_object_create_child);
    for (const Spawn& spawn : spawns) {
        forget_calls();
        mem.set_u32(game::section03::kCurrentObject, 0);
        call().call_at(spawn.routine);
        const auto made_calls = recent(fn3::velm_object_create_group);
        ASSERT_EQ(made_calls.size(), 1u) << std::hex << spawn.routine;
        EXPECT_EQ(made_calls[0].args[0], spawn.list) << std::hex << spawn.routine;
    }
}

// Kind 513 turns 10 degrees a tick, wrapping at 360, hidden or not; it shows once flag 112 is set.
TEST_F(Section06Test, Kind513TurnsFromCreationAndShowsOnceFlag112IsSet) {
    created = made.address();
    call().call(velm_s6_8023DD7C);
    EXPECT_EQ(last_hidden(made.address()), 1u) << "flag 112 clear at creation";
    work.first_call = 0;
    object.rotation_y = 345.5f;
    call().call(velm_s6_8023DE34);
    EXPECT_EQ(bits(object.rotation_y), bits(355.5f));
    call().call(velm_s6_8023DE34);
    EXPECT_EQ(bits(object.rotation_y), bits(5.5f));
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kTurnYawSite, site::kTurnYawSite}));
    EXPECT_EQ(last_hidden(object.address()), 99u) << "not shown while flag 112 is clear";
    set_flag(112);
    call().call(velm_s6_8023DE34);
    EXPECT_EQ(last_hidden(object.address()), 0u);
    EXPECT_EQ(work.first_call, 1);
    const auto shown = recent(fn0::velm_object_part_set_hidden).size();
    call().call(velm_s6_8023DE34);
    EXPECT_EQ(recent(fn0::velm_object_part_set_hidden).size(), shown) << "shown once";
    EXPECT_EQ(bits(object.rotation_y), bits(25.5f));

    forget_calls();
    call().call(velm_s6_8023DD7C);
    EXPECT_EQ(last_hidden(made.address()), 99u) << "created with flag 112 set: visible";
}

// Kind 492 takes its variant from the spawn point; only variant 1 shows, once flag 10 is set.
TEST_F(Section06Test, Kind492ShowsInVariant1OnlyOnceFlag10IsSet) {
    created = made.address();
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    for (const std::int16_t variant : {1, 2}) {
        SCOPED_TRACE(variant);
        call(velm_event_flag_clear, {10});
        forget_calls();
        spawn.parameter5 = variant;
        call().call(velm_s6_8023E9A0);
        EXPECT_EQ(made_work.counter[8], variant);
        EXPECT_EQ(last_hidden(made.address()), 1u);
        work.counter[8] = variant;
        work.first_call = 0;
        call().call(velm_s6_8023EA4C);
        EXPECT_EQ(last_hidden(object.address()), 99u) << "flag 10 clear";
        set_flag(10);
        call().call(velm_s6_8023EA4C);
        call().call(velm_s6_8023EA4C);
        const auto sprites = recent(fn0::velm_object_part_start_sprite_anim);
        if (variant == 1) {
            EXPECT_EQ(last_hidden(object.address()), 0u);
            ASSERT_EQ(sprites.size(), 1u);
            EXPECT_EQ(sprites[0].args[1], 2u);
            EXPECT_EQ(sprites[0].args[2], kKind492Script);
            EXPECT_EQ(last_shadow(), 1u);
            EXPECT_EQ(work.first_call, 1);
        } else {
            EXPECT_EQ(last_hidden(object.address()), 99u);
            EXPECT_TRUE(sprites.empty());
            EXPECT_EQ(work.first_call, 0);
        }
    }
}

// Kind 519 idles on animation 0; phase 1 plays animation 1 once, held; its end restarts the idle.
TEST_F(Section06Test, Kind519PlaysItsOneShotAnimationWhenItsPhaseIsSet) {
    work.first_call = 0;
    work.counter[0] = 7;
    call().call(velm_s6_8023D830);
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(work.counter[0], 0);
    call().call(velm_s6_8023D830);
    EXPECT_EQ(animations().size(), 1u) << "idling";

    work.counter[0] = 1;
    call().call(velm_s6_8023D830);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1}));
    const auto holds = recent(fn0::velm_object_part_set_anim_hold);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].args[1], 0u);
    EXPECT_EQ(holds[0].args[2], 1u);
    EXPECT_EQ(work.counter[0], 2);
    call().call(velm_s6_8023D830);
    EXPECT_EQ(work.first_call, 1) << "animation 1 still playing";
    ended = 1;
    call().call(velm_s6_8023D830);
    EXPECT_EQ(work.first_call, 0);
    ended = 0;
    call().call(velm_s6_8023D830);
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_EQ(work.counter[0], 0);

    work.counter[0] = 9;
    object.state = 2;
    forget_calls();
    call().call(velm_s6_8023D830);
    EXPECT_TRUE(animations().empty()) << "state 1 only";
}

}  // namespace section06_flag_objects_test
