// The kinds that follow event flags: 481 and 482, placed hidden in area 150 until flags 4 to 8 are
// set, and the reward containers 485-487 with their prize at frame 87 of the opening.
#include "game/section03/reward_kinds.h"
#include "game/section00/model_instance.h"
#include "game/section03/object_kinds.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "world_kind_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace reward_kinds_test {

using namespace game::section03;
using game::section00::velm_model_instance;
using section03_test::bits;
using section03_test::WorldKindTest;

constexpr std::uint32_t kPrizeTable = 0x801FC66C;
constexpr std::uint32_t kPrizeLists = 0x80340000;
constexpr std::int16_t kFirstPrizeKind = 111;

class FlagKindTest : public WorldKindTest {
protected:
    FlagKindTest() {
        plant_at(0x801FC634, 481);
        plant_at(0x801FC650, 482);
        for (const std::uint32_t list : {0x801FC6B8u, 0x801FC6D8u, 0x801FC6F8u}) {
            plant_at(list, static_cast<std::uint16_t>(485 + (list - 0x801FC6B8u) / 0x20), {0xFFF2, 1, kAnimationItem});
        }
        for (std::uint32_t i = 0; i < kPrizeEntries; ++i) {
            plant_at(kPrizeLists + 0x40 * i, static_cast<std::uint16_t>(kFirstPrizeKind + i));
            mem.set_u32(kPrizeTable + 4 * i, kPrizeLists + 0x40 * i);
        }
        mem.set_f64(0x80211690, 0.25);
        plant_sprite_script(0x801FC628);
        plant_sprite_script(0x801FC6AC);
    }
    void set_flag(std::int32_t flag) { call(velm_event_flag_set, {static_cast<std::uint32_t>(flag)}); }
    void clear_flag(std::int32_t flag) { call(velm_event_flag_clear, {static_cast<std::uint32_t>(flag)}); }
    bool flag(std::int32_t flag) { return call(velm_event_flag_test, {static_cast<std::uint32_t>(flag)}).v0() != 0; }
    velm_model_instance model(std::int32_t slot) const { return {mem, record(slot).part_handle(0)}; }
    bool hidden(std::int32_t slot) const { return (model(slot).flags & velm_model_instance::kHidden) != 0; }
    bool paused(std::int32_t slot) const { return (model(slot).flags & velm_model_instance::kPaused) != 0; }
    std::int32_t spawn_kind(std::int16_t k, guest_func routine, std::int16_t a, std::int16_t d) {
        velm_spawn_context{mem, kSpawnContext}.kind = k;
        spawn(routine, a, d);
        return slot_of_kind(k);
    }
    std::int32_t prizes() const {
        std::int32_t n = 0;
        for (std::int16_t k = kFirstPrizeKind; k < kFirstPrizeKind + kPrizeEntries; ++k) {
            n += slot_of_kind(k) != -1 ? 1 : 0;
        }
        return n;
    }
    // One tick of an opening container whose animation stands at `time`.
    void open_at(std::int32_t box, float time) {
        model(box).time = time;
        run(box, velm_kind485_update);
    }
};

TEST_F(FlagKindTest, AreaOneFiftysHiddenObjectsShowOnceFlagsFourToEightAreAllSetAndStayShown) {
    set_area(150);
    for (const auto& [k, routine] :
         {std::pair{std::int16_t{481}, &velm_kind481_spawn}, std::pair{std::int16_t{482}, &velm_kind482_spawn}}) {
        SCOPED_TRACE(k);
        const std::int32_t hidden_one = spawn_kind(k, routine, 0, 2);
        ASSERT_NE(hidden_one, -1);
        EXPECT_TRUE(hidden(hidden_one));
        for (std::int32_t f = 4; f <= 7; ++f) {
            set_flag(f);
        }
        run(hidden_one, velm_kind481_update);
        EXPECT_TRUE(hidden(hidden_one)) << "flag 8 is still clear";
        set_flag(8);
        run(hidden_one, velm_kind481_update);
        EXPECT_FALSE(hidden(hidden_one));
        EXPECT_EQ(mem.s16(record(hidden_one).work + 0x44), 0);
        clear_flag(4);
        run(hidden_one, velm_kind481_update);
        EXPECT_FALSE(hidden(hidden_one)) << "shown for good";
        call(velm_objects_release_all);
        for (std::int32_t f = 4; f <= 8; ++f) {
            clear_flag(f);
        }
    }
}

TEST_F(FlagKindTest, WhereTheyArePlacedAndHowFollowsTheAreaParameterDAndFlag126) {
    struct Case {
        std::int16_t area, d;
        bool flag126;
        bool placed, hidden;
    };
    const Case cases[] = {
        {150, 2, false, true, true},  {150, 2, true, false, false}, {150, 1, true, true, false},
        {151, 2, false, true, false}, {151, 2, true, true, false},
    };
    for (const Case& c : cases) {
        for (const auto& [k, routine] :
             {std::pair{std::int16_t{481}, &velm_kind481_spawn}, std::pair{std::int16_t{482}, &velm_kind482_spawn}}) {
            SCOPED_TRACE(testing::Message() << k << " area " << c.area << " D " << c.d << " flag " << c.flag126);
            set_area(c.area);
            if (c.flag126) {
                set_flag(126);
            }
            const std::int32_t placed = spawn_kind(k, routine, 0, c.d);
            ASSERT_EQ(placed != -1, c.placed);
            if (placed != -1) {
                EXPECT_EQ(hidden(placed), c.hidden);
                EXPECT_EQ(mem.s16(record(placed).work + 0x44), c.hidden ? 1 : 0);
                for (std::int32_t f = 4; f <= 8; ++f) {
                    set_flag(f);
                }
                set_area(151);
                run(placed, velm_kind481_update);
                EXPECT_EQ(hidden(placed), c.hidden) << "only area 150 shows them";
            }
            call(velm_objects_release_all);
            for (const std::int32_t f : {4, 5, 6, 7, 8, 126}) {
                clear_flag(f);
            }
        }
    }
}

TEST_F(FlagKindTest, KindFourEightyTwoTakesItsScaleFromParameterA) {
    for (const auto& [a, scale] :
         {std::pair{std::int16_t{0}, 0.5f}, std::pair{std::int16_t{3}, 0.75f}, std::pair{std::int16_t{-2}, -0.5f}}) {
        SCOPED_TRACE(a);
        const std::int32_t placed = spawn_kind(482, velm_kind482_spawn, a, 0);
        ASSERT_NE(placed, -1);
        EXPECT_EQ(bits(record(placed).scale_x), bits(scale));
        EXPECT_EQ(bits(record(placed).scale_y), bits(scale));
        EXPECT_EQ(bits(record(placed).scale_z), bits(scale));
        call(velm_objects_release_all);
    }
    const std::int32_t plain = spawn_kind(481, velm_kind481_spawn, 3, 0);
    EXPECT_EQ(bits(record(plain).scale_x), bits(1.0f)) << "kind 481 keeps its size";
}

TEST_F(FlagKindTest, AContainerSetsItsFlagFirstReleasesItsPrizeAtFrame87AndRestsOpenAt132) {
    for (const std::int16_t k : {485, 486, 487}) {
        SCOPED_TRACE(k);
        const std::int32_t box = spawn_kind(k, velm_kind485_spawn, 5, 40);
        ASSERT_NE(box, -1);
        EXPECT_EQ(record(box).state, 1);
        open_at(box, 0.0f);
        EXPECT_FALSE(flag(40)) << "closed: nothing happens";
        record(box).state = kRewardOpening;
        open_at(box, 0.0f);
        EXPECT_TRUE(flag(40)) << "set on the first tick of the opening";
        EXPECT_EQ(prizes(), 0);
        open_at(box, 86.0f);
        EXPECT_EQ(prizes(), 0);
        open_at(box, 87.0f);
        const std::int32_t prize = slot_of_kind(kFirstPrizeKind + 5);
        ASSERT_NE(prize, -1);
        EXPECT_EQ(prizes(), 1);
        EXPECT_EQ(record(prize).state, 10);
        EXPECT_EQ(work(prize).hit_flash, 0);
        EXPECT_EQ(bits(record(prize).x), bits(record(box).x));
        EXPECT_EQ(bits(record(prize).y), bits(record(box).y)) << "where the container stands";
        EXPECT_EQ(game::section00::velm_game_state{mem}.item_count(5), 1);
        open_at(box, 131.0f);
        EXPECT_EQ(record(box).state, kRewardOpening);
        open_at(box, 132.0f);
        EXPECT_EQ(record(box).state, kRewardOpen);
        EXPECT_EQ(work(box).first_call, 0);
        EXPECT_TRUE(paused(box));
        open_at(box, 87.0f);
        EXPECT_EQ(prizes(), 1) << "open: released once";
        EXPECT_EQ(game::section00::velm_game_state{mem}.item_count(5), 1);
        call(velm_objects_release_all);
        clear_flag(40);
        game::section00::velm_game_state{mem}.item_count(5) = 0;
    }
}

TEST_F(FlagKindTest, AContainerWhoseFlagIsSetIsPlacedOpenAndNeverReleasesItsPrizeAgain) {
    set_flag(12);
    const std::int32_t box = spawn_kind(485, velm_kind485_spawn, 2, 12);
    ASSERT_NE(box, -1);
    EXPECT_EQ(record(box).state, kRewardOpen);
    EXPECT_EQ(bits(model(box).time), bits(132.0f));
    EXPECT_TRUE(paused(box));
    for (const float time : {0.0f, 87.0f, 132.0f}) {
        open_at(box, time);
    }
    EXPECT_EQ(prizes(), 0);
    EXPECT_EQ(game::section00::velm_game_state{mem}.item_count(2), 0);
}

// A parameter A of 14 or more names prize 0; a negative one lies outside the prize table, and such
// a container releases and counts nothing rather than read a list address from before the table.
TEST_F(FlagKindTest, TheContainersPrizeIndexStaysInsideItsTable) {
    struct Case {
        std::int16_t a;
        std::int16_t prize_kind;  // -1: none
    };
    for (const Case c : {Case{0, 111}, Case{13, 124}, Case{14, 111}, Case{300, 111}, Case{-1, -1}, Case{-32768, -1}}) {
        SCOPED_TRACE(c.a);
        mem.set_u32(kPrizeTable - 4, kPrizeLists + 0x40 * 3);
        const std::int32_t box = spawn_kind(486, velm_kind485_spawn, c.a, 20);
        record(box).state = kRewardOpening;
        open_at(box, 0.0f);
        open_at(box, 87.0f);
        EXPECT_EQ(prizes(), c.prize_kind == -1 ? 0 : 1);
        if (c.prize_kind != -1) {
            EXPECT_NE(slot_of_kind(c.prize_kind), -1);
        }
        call(velm_objects_release_all);
        clear_flag(20);
    }
}

struct FrameAsk {
    std::uint32_t model;
    float time, target;
    std::uint64_t site;
};
std::vector<FrameAsk> g_enemy_asks;
std::vector<FrameAsk> g_slice_asks;
std::vector<std::uint32_t> g_latched;
bool g_in_slice = false;
bool g_evaluating = false;
bool g_native_frame = false;
bool g_answer = false;

// Whichever layer tests the frame decides, whatever the time says.
TEST_F(FlagKindTest, TheNativeLayersDecideThePrizeFrameInsideASliceOrANativeEvaluation) {
    struct Case {
        const char* what;
        bool in_slice, evaluating, native_frame;
        float time;
        bool answer;
        bool released;
        std::size_t enemy_asks, slice_asks;
    };
    const Case cases[] = {
        {"game: exact frame", false, false, false, 87.0f, true, true, 0, 0},
        {"game: just past", false, false, false, 87.5f, true, false, 0, 0},
        {"enemy layer says yes", false, true, false, 87.5f, true, true, 1, 0},
        {"enemy layer says no", false, true, false, 87.0f, false, false, 1, 0},
        {"sampled model", false, false, true, 86.5f, true, true, 1, 0},
        {"slice says yes", true, true, true, 88.0f, true, true, 0, 1},
        {"slice says no", true, false, false, 87.0f, false, false, 0, 1},
    };
    velm_native_in_continuous_slice.install([] { return g_in_slice; });
    velm_native_enemy_evaluation_active.install([] { return g_evaluating; });
    velm_native_model_has_native_frame.install([](std::uint8_t*, std::uint32_t) { return g_native_frame; });
    velm_native_enemy_latch_model.install([](std::uint8_t*, std::uint32_t m) { g_latched.push_back(m); });
    velm_native_enemy_animation_frame_reached.install(
        [](std::uint8_t*, std::uint32_t m, float time, float target, std::uint64_t site) {
            g_enemy_asks.push_back({m, time, target, site});
            return g_answer;
        });
    velm_native_animation_frame_reached.install(
        [](std::uint8_t*, std::uint32_t m, float time, float target, std::uint64_t site) {
            g_slice_asks.push_back({m, time, target, site});
            return g_answer;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t box = spawn_kind(487, velm_kind485_spawn, 1, 30);
        record(box).state = kRewardOpening;
        work(box).first_call = 1;
        g_enemy_asks.clear();
        g_slice_asks.clear();
        g_latched.clear();
        g_in_slice = c.in_slice;
        g_evaluating = c.evaluating;
        g_native_frame = c.native_frame;
        g_answer = c.answer;
        open_at(box, c.time);
        EXPECT_EQ(prizes(), c.released ? 1 : 0);
        EXPECT_EQ(g_latched, std::vector<std::uint32_t>{record(box).part_handle(0)});
        ASSERT_EQ(g_enemy_asks.size(), c.enemy_asks);
        ASSERT_EQ(g_slice_asks.size(), c.slice_asks);
        for (const FrameAsk& ask : g_enemy_asks.empty() ? g_slice_asks : g_enemy_asks) {
            EXPECT_EQ(ask.model, record(box).part_handle(0));
            EXPECT_EQ(bits(ask.time), bits(c.time));
            EXPECT_EQ(bits(ask.target), bits(87.0f));
            EXPECT_EQ(ask.site, 0x3'801EB6D0u);
        }
        call(velm_objects_release_all);
    }
}

TEST(EnemyAnimationFrameDefault, OutsideANativeEvaluationOnlyTheExactFrameIsReached) {
    for (const auto& [time, reached] : {std::pair{87.0f, true}, std::pair{86.99999f, false}, std::pair{87.5f, false}}) {
        EXPECT_EQ(velm_native_enemy_animation_frame_reached(nullptr, 0, time, 87.0f, 0), reached) << time;
    }
}

}  // namespace reward_kinds_test
