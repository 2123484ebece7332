// Using an item: the state's life cycle and the dispatchers, then the run patterns on one kind each
// (immediate, target reaction, group reaction, wipe and change, freeze and wait) with their frame
// counts, consumption and the world's freeze.
#include "game/section03/area_changes.h"
#include "game/section03/item_use.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/world_globals.h"
#include "item_use_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace item_use_runs_test {

using namespace game::section03;
using section03_test::ItemUseTest;

constexpr std::int32_t kTarget = kFirstWorldObjectSlot;
constexpr std::int32_t kBystander = kFirstWorldObjectSlot + 5;

class ItemRunTest : public ItemUseTest {
protected:
    ItemRunTest() { place(kBystander, 5, 5000.0f); }

    // A use of `kind` begun on the object in kTarget, placed in `object_state`.
    void begin_on_target(std::int32_t kind, std::int16_t object_kind, std::int32_t object_state = 1) {
        place(kTarget, object_kind, 10.0f, object_state);
        work(kTarget).first_call = 1;
        use().target = record(kTarget).address();
        begin(kind);
    }
};

TEST_F(ItemRunTest, ResetBeginAndEndKeepTheState) {
    use().phase = 3;
    use().counter = 7;
    use().target = 0x80400000;
    call(velm_item_use_reset);
    EXPECT_EQ(use().phase, 0);
    EXPECT_EQ(use().kind, kNoItemInUse);
    EXPECT_EQ(use().counter, 0);
    EXPECT_EQ(use().target, 0u);
    EXPECT_EQ(call(velm_item_use_active).v0(), 0u);
    use().phase = 2;
    use().counter = 4;
    use().done = 1;
    begin(36);
    EXPECT_EQ(use().kind, 36);
    EXPECT_EQ(use().phase, 0);
    EXPECT_EQ(use().counter, 0);
    EXPECT_EQ(use().done, 0);
    EXPECT_EQ(call(velm_item_use_active).v0(), 1u);
    call(velm_item_use_done_set, {1});
    EXPECT_EQ(use().done, 1);
    call(velm_item_use_end);
    EXPECT_EQ(call(velm_item_use_active).v0(), 0u);
}

TEST_F(ItemRunTest, TheRunDispatcherDoesNothingWithoutAnItemOrPastTheKinds) {
    EXPECT_EQ(call(velm_s3_801D4E30).s_v0(), -1);
    for (const std::int16_t kind : {72, -2, 100}) {
        SCOPED_TRACE(kind);
        use().kind = kind;
        tick();
        EXPECT_EQ(use().kind, kind);
        EXPECT_FALSE(world_frozen(kBystander));
    }
}

TEST_F(ItemRunTest, ImmediateKindEightPutsItsTargetIntoItsReactionAndEndsInTheSameTick) {
    set_count(8, 2);
    begin_on_target(8, 485);
    tick();
    EXPECT_EQ(record(kTarget).state, 100);
    EXPECT_EQ(work(kTarget).first_call, 0);
    EXPECT_FALSE(world_frozen(kBystander)) << "the world is not frozen";
    EXPECT_EQ(count(8), 1);
    EXPECT_FALSE(in_use());
}

TEST_F(ItemRunTest, TargetReactionFreezesTheWorldUntilTheDoneWordAndABeginClearsAStaleOne) {
    set_count(16, 5);
    use().done = 1;  // left over from an earlier use
    begin_on_target(16, 24);
    for (int n = 0; n < 40; ++n) {
        tick();
    }
    EXPECT_TRUE(in_use()) << "the stale done word ended nothing";
    EXPECT_EQ(record(kTarget).state, 100);
    EXPECT_EQ(work(kTarget).first_call, 0);
    EXPECT_TRUE(world_frozen(kBystander));
    EXPECT_FALSE(world_frozen(kTarget)) << "the target alone runs";
    EXPECT_EQ(count(16), 5);
    record(kTarget).state = 101;
    work(kTarget).first_call = 1;
    call(velm_item_use_done_set, {1});
    tick();
    EXPECT_FALSE(in_use());
    EXPECT_FALSE(world_frozen(kBystander));
    EXPECT_EQ(count(16), 4);
    EXPECT_EQ(record(kTarget).state, 101) << "the reaction is entered once";
}

TEST_F(ItemRunTest, KindSeventeenConsumesThreeClampedAtZero) {
    for (const auto& [before, after] : {std::pair{5, 2}, std::pair{2, 0}}) {
        SCOPED_TRACE(before);
        set_count(17, static_cast<std::int8_t>(before));
        begin_on_target(17, 28);
        tick();
        EXPECT_EQ(record(kTarget).state, 200);
        call(velm_item_use_done_set, {1});
        tick();
        EXPECT_FALSE(in_use());
        EXPECT_EQ(count(17), after);
    }
}

TEST_F(ItemRunTest, KindFiveEndsWhenItsTargetLeavesItsReaction) {
    set_count(5, 1);
    begin_on_target(5, 389, 3);
    tick();
    ASSERT_EQ(record(kTarget).state, 100);
    call(velm_item_use_done_set, {1});
    for (int n = 0; n < 10; ++n) {
        tick();
    }
    EXPECT_TRUE(in_use()) << "the done word does not end kind 5";
    EXPECT_TRUE(world_frozen(kBystander));
    record(kTarget).state = 99;
    tick();
    EXPECT_FALSE(in_use());
    EXPECT_FALSE(world_frozen(kBystander));
    EXPECT_EQ(count(5), 0);
}

TEST_F(ItemRunTest, TargetReactionsWaitForATargetAndSomeForOneNotReactingYet) {
    begin(16);
    tick();
    EXPECT_EQ(use().phase, 0) << "no target";
    EXPECT_FALSE(world_frozen(kBystander));
    begin_on_target(23, 493, 100);
    tick();
    EXPECT_EQ(use().phase, 0) << "a target reacting already";
    EXPECT_EQ(work(kTarget).first_call, 1);
}

TEST_F(ItemRunTest, GroupReactionPutsEveryObjectOfTheKindIntoItsReaction) {
    set_count(15, 3);
    begin_on_target(15, 582);
    place(kTarget + 1, 582, 3000.0f);
    place(kTarget + 2, 583, 10.0f);
    tick();
    for (const std::int32_t slot : {kTarget, kTarget + 1}) {
        EXPECT_EQ(record(slot).state, 100) << slot;
        EXPECT_EQ(work(slot).first_call, 0) << slot;
        EXPECT_FALSE(world_frozen(slot)) << slot;
    }
    EXPECT_EQ(record(kTarget + 2).state, 1);
    EXPECT_TRUE(world_frozen(kTarget + 2));
    call(velm_item_use_done_set, {1});
    tick();
    EXPECT_FALSE(in_use());
    EXPECT_EQ(count(15), 2);
}

TEST_F(ItemRunTest, WipeAndChangeEndsFiftyFourTicksAfterTheBeginOnDestinationRecordZero) {
    set_area(296);
    mem.set_u32(velm_player_globals::kContactCode, 247);
    set_count(24, 1);
    ASSERT_NE(check(24), 0u);
    begin(24);
    std::int32_t wipe_tick = 0;
    std::int32_t change_tick = 0;
    std::int32_t end_tick = 0;
    for (std::int32_t n = 1; n <= 60 && end_tick == 0; ++n) {
        tick();
        if (wipe_tick == 0 && mem.s16(wipe::kRunning) != 0) {
            wipe_tick = n;
        }
        if (change_tick == 0 && mem.s32(velm_world_globals::kAreaChangeState) != 0) {
            change_tick = n;
        }
        end_tick = in_use() ? 0 : n;
        if (n == 1) {
            EXPECT_TRUE(world_frozen(kBystander));
        }
    }
    EXPECT_EQ(wipe_tick, 1 + 31);
    EXPECT_EQ(change_tick, 1 + 31 + 11);
    EXPECT_EQ(end_tick, 1 + 31 + 11 + 11);
    EXPECT_EQ(mem.u32(velm_world_globals::kAreaChangeDestination), kDestinations);
    EXPECT_EQ(mem.s32(velm_world_globals::kAreaChangeTransition), 3);
    EXPECT_FALSE(world_frozen(kBystander));
    EXPECT_EQ(count(24), 1) << "kind 24 is not consumed";
}

TEST_F(ItemRunTest, WipingRoomChangesSetOrClearTheirFlagByTheArea) {
    struct Case {
        std::int32_t kind;
        std::int16_t area;
        std::int32_t flag;
        bool set;
        std::uint32_t room;
    };
    const Case cases[] = {
        {25, 276, 104, true, 0x801FF060}, {30, 285, 112, true, 0x801FEB80}, {34, 281, 109, true, 0x801FEB50},
        {38, 169, 10, true, 0x801FEA60},  {39, 159, 20, true, 0x801FEAC0},  {50, 281, 109, false, 0x801FEB20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        set_area(c.area);
        state().flag_word(c.flag / 32) = c.set ? 0u : 0xFFFFFFFFu;
        mem.set_u32(velm_world_globals::kRequestedRoom, 0);
        begin(c.kind);
        EXPECT_EQ(ticks_to_end(60), 54);
        EXPECT_EQ(flag(c.flag), c.set);
        EXPECT_EQ(mem.u32(velm_world_globals::kRequestedRoom), c.room);
        EXPECT_EQ(mem.s8(velm_world_globals::kRoomChangeTransition), 3);
    }
}

TEST_F(ItemRunTest, FreezeAndWaitKindZeroHealsAfterTwentyOneTicks) {
    set_count(0, 1);
    state().health(0) = 6;
    begin(0);
    EXPECT_EQ(ticks_to_end(30), 1 + 21);
    EXPECT_EQ(state().health(0), 8);
    EXPECT_EQ(effect_slot(0).id, 230);
    EXPECT_FALSE(world_frozen(kBystander));
    EXPECT_EQ(count(0), 0);
}

TEST_F(ItemRunTest, KindOneHealsEverySixTicksUntilTheMaximum) {
    set_count(1, 1);
    state().health(0) = kMaximumHealth - 1;
    begin(1);
    EXPECT_EQ(ticks_to_end(60), 1 + 21 + 6);
    EXPECT_EQ(state().health(0), kMaximumHealth);
    EXPECT_EQ(count(1), 0);
    state().health(0) = kMaximumHealth - 3;
    begin(1);
    EXPECT_EQ(ticks_to_end(60), 1 + 21 + 18);
}

TEST_F(ItemRunTest, KindFortyFourRestsEveryNearObjectOfItsKinds) {
    place(kTarget, 308, 299.0f, 1);
    place(kTarget + 1, 310, 100.0f, 10);
    place(kTarget + 2, 309, 301.0f, 1);
    place(kTarget + 3, 310, 0.0f, 100);
    work(kTarget + 1).first_call = 1;
    begin(44);
    tick();
    EXPECT_FALSE(in_use());
    EXPECT_EQ(record(kTarget).state, 10);
    EXPECT_EQ(work(kTarget).first_call, 0);
    EXPECT_EQ(work(kTarget + 1).first_call, 1) << "already resting";
    EXPECT_EQ(record(kTarget + 2).state, 1) << "out of reach";
    EXPECT_EQ(record(kTarget + 3).state, 10);
    EXPECT_EQ(use().target, 0u);
}

TEST_F(ItemRunTest, KindFortySevenDrawsTheFogBackAndSetsItsFlag) {
    mem.set_s16(velm_world_globals::kFogNear, 990);
    mem.set_s16(velm_world_globals::kFogFar, 1100);
    begin(47);
    EXPECT_EQ(ticks_to_end(40), 1 + 11 + 6);
    EXPECT_EQ(mem.s16(velm_world_globals::kFogNear), 995);
    EXPECT_EQ(mem.s16(velm_world_globals::kFogFar), 1000);
    EXPECT_TRUE(flag(89));
    EXPECT_FALSE(world_frozen(kBystander));
}

TEST_F(ItemRunTest, KindFortySixPlaysItsTuneByTheCounter) {
    begin_on_target(46, 70);
    std::vector<std::int32_t> effects;
    for (std::int32_t n = 0; n < 50; ++n) {
        effect_slot(0).id = -1;
        tick();
        effects.push_back(effect_slot(0).id);
    }
    EXPECT_EQ(use().parameter, -1);
    for (std::int32_t n = 0; n < 50; ++n) {
        const std::int32_t at = n - 4;
        std::int32_t expected = -1;
        if (at == 0 || at == 20 || at == 25 || at == 45) {
            expected = 267;
        } else if (at == 5 || at == 15 || at == 30 || at == 40) {
            expected = 268;
        } else if (at == 10 || at == 35) {
            expected = 269;
        }
        EXPECT_EQ(effects[static_cast<std::size_t>(n)], expected) << n;
    }
    call(velm_item_use_done_set, {1});
    tick();
    EXPECT_FALSE(in_use());
}

}  // namespace item_use_runs_test
