// Kind 359, the path runner: its spawn's path and run-out, the waypoints in order, the shake after a
// hit and the dive that drops at most two fallers.
#include "game/section07/path_runner.h"
#include "game/section03/world_module.h"
#include "level_world.h"

#include <string>

#include <unistd.h>

namespace path_runner_test {

using level_world::LevelTest;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021E600;
constexpr std::uint32_t kSpawn = 0x8021D6D0;
constexpr std::uint32_t kContact = 0x8021D920;
constexpr std::int16_t kCreatedSlot = 48;
constexpr std::uint32_t kCreatedWork = 0x80517000;

class RunnerTest : public LevelTest {
protected:
    RunnerTest() {
        for (std::uint32_t i = 0; i < 6; ++i) {
            mem.set_u32(game::section07::kKind359PathJumps + 4 * i, 0x8021D800 + 0x10 * i);
        }
        // Path type 0's eleven waypoints, each 2000 from the last.
        for (std::int16_t i = 0; i <= 10; ++i) {
            mem.set_u16(0x802240C0 + 4u * static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(2000 * i));
            mem.set_u16(0x802240C2 + 4u * static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(i % 2 * 500));
        }
        made.work = kCreatedWork;
        work.counter[6] = 25;
        work.value_float[12] = 405.0f;
        work.counter[8] = 10;
        work.value[0] = 0x802240C0;
    }
    void tick() { LevelTest::tick(kBehaviour); }
    void spawn(std::int16_t type, std::int16_t top) {
        const game::section03::velm_spawn_context context{mem, game::section03::kSpawnContext};
        context.parameter[1] = type;
        context.parameter[2] = top;
        created = made.address();
        call().call_at(kSpawn);
    }
    void hit() {
        mem.set_s32(game::section03::kContactCode, 1);
        call().call_at(kContact);
    }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kCreatedSlot)};
    const game::section03::velm_object_work made_work{mem, kCreatedWork};
};

TEST_F(RunnerTest, ItsTopSpeedGivesTheRunOutOfItsTurns) {
    struct Case {
        std::int16_t top_parameter;
        std::int16_t top;
        float run_out;
    };
    // The sum of the turn's 30 speeds, each one below the last but never below 10.
    for (const Case c :
         {Case{0, 25, 405.0f}, Case{11, 11, 300.0f}, Case{5, 5, 360.0f}, Case{12, 12, 301.0f}, Case{40, 40, 735.0f}}) {
        spawn(0, c.top_parameter);
        EXPECT_EQ(made_work.counter[6], c.top) << c.top_parameter;
        EXPECT_EQ(made_work.value_float[12], c.run_out) << c.top_parameter;
    }
}

TEST_F(RunnerTest, ItsPathTypeChoosesTheTableAndItsSlotFiveScript) {
    struct Case {
        std::int16_t type;
        std::int16_t last;
        std::uint32_t table;
        std::uint32_t script;
    };
    for (const Case c : {Case{0, 10, 0x802240C0, 0x80224218}, Case{1, 12, 0x802240EC, 0x80224224},
                         Case{4, 11, 0x80224168, 0x80224248}, Case{5, 11, 0x80224168, 0x80224254}}) {
        spawn(c.type, 0);
        EXPECT_EQ(made_work.counter[8], c.last) << c.type;
        EXPECT_EQ(made_work.value[0], c.table) << c.type;
        const auto started = calls_to(game::section00::fn::velm_object_part_start_sprite_anim);
        EXPECT_EQ(started.back().args[1], 5u);
        EXPECT_EQ(started.back().args[2], c.script) << c.type;
    }
}

TEST_F(RunnerTest, ASpawnPointNamingNoPathSpawnsNothingAndSaysSo) {
    for (const std::int16_t type : {6, 7, -1}) {
        ::testing::internal::CaptureStderr();
        spawn(type, 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("path type " + std::to_string(type) + ", which has no path"), std::string::npos) << said;
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
}

TEST_F(RunnerTest, ItRunsWaypoints1To10Then0AndDivesAtTheEnd) {
    enter(2);
    work.counter[7] = 1;
    object.x = 2000.0f;
    object.z = 500.0f;
    std::vector<std::int16_t> targets;
    for (int t = 0; t < 2000 && object.state == 2; ++t) {
        tick();
        if (targets.empty() || targets.back() != work.counter[7]) {
            targets.push_back(work.counter[7]);
        }
        if (work.counter[0] == 0) {
            // Put it on its target: the object library is not moving it here.
            object.x = work.value_float[4];
            object.z = work.value_float[5];
        }
    }
    EXPECT_EQ(targets, (std::vector<std::int16_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(object.state, 3);
}

TEST_F(RunnerTest, ATurnLasts31TicksAndItsSpeedCrossesTheTopOnce) {
    enter(2);
    work.counter[7] = 1;
    object.x = 0.0f;
    object.z = 0.0f;
    std::vector<float> speeds;
    for (int t = 0; t < 13; ++t) {
        tick();
        speeds.push_back(work.speed);
    }
    // 2 a tick to 26, which passes 25, and back to the top.
    EXPECT_EQ(speeds[11], 24.0f);
    EXPECT_EQ(speeds[12], 26.0f);
    tick();
    EXPECT_EQ(work.speed, 25.0f);
    object.x = 2000.0f;
    object.z = 500.0f;
    int turn_ticks = 0;
    tick();
    while (work.counter[0] == 1 && turn_ticks < 60) {
        ++turn_ticks;
        tick();
    }
    EXPECT_EQ(turn_ticks, 30) << "the tick that begins the turn, then 30 more";
}

TEST_F(RunnerTest, AHitShakesItThirtyTicksAndHangsOneChildOnIt) {
    created = made.address();
    enter(2);
    work.counter[7] = 1;
    object.x = 2000.0f;
    object.z = 500.0f;
    hit();
    hit();
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_object_create_child)[0].args[2], game::section07::kHangingChildList);
    std::vector<float> heights;
    for (int t = 0; t < 32; ++t) {
        object.y = 100.0f;
        tick();
        heights.push_back(object.y);
    }
    EXPECT_EQ(heights[0], 85.0f);
    EXPECT_EQ(heights[1], 115.0f);
    EXPECT_EQ(heights[29], 115.0f);
    EXPECT_EQ(heights[30], 100.0f);
    EXPECT_EQ(heights[31], 100.0f);
}

TEST_F(RunnerTest, HitBeforeItRunsItWaits120TicksAndDropsNoFallers) {
    enter(1);
    tick();
    hit();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.speed, 0.0f);
    int waited = 0;
    while (object.state == 3 && work.counter[0] != 3 && waited < 300) {
        tick();
        ++waited;
    }
    EXPECT_EQ(waited, 120);
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
    EXPECT_EQ(work.counter[5], 0) << "the shake ends as it rises again";
}

TEST_F(RunnerTest, SinkingAfterAHitItDropsFallersWhileFewerThanTwoAreAlive) {
    struct Case {
        int alive;
        std::size_t dropped;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0}}) {
        const std::size_t before = calls_to(fn3::velm_object_create_group).size();
        stand_in(fn3::velm_object_find_by_kind, [this, alive = c.alive](std::uint8_t*, guest_context* ctx) {
            const auto start = static_cast<std::uint32_t>(ctx->r[4]);
            EXPECT_EQ(static_cast<std::uint32_t>(ctx->r[5]), 362u);
            const int seen = start == 0 ? 0 : 1;
            ctx->r[2] = seen < alive ? made.address() + 204u * static_cast<std::uint32_t>(seen) : 0;
        });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            mem.set_f32(args.u32(2), 40.0f);
            ctx->r[2] = 1;
        });
        enter(3);
        work.counter[7] = 4;
        work.speed = 5.0f;
        created = made.address();
        object.y = 60.0f;
        for (int t = 0; t < 11; ++t) {
            tick();
        }
        EXPECT_EQ(object.y, 40.0f);
        const auto drops = calls_to(fn3::velm_object_create_group);
        EXPECT_EQ(drops.size() - before, c.dropped) << c.alive;
        if (c.dropped != 0) {
            EXPECT_EQ(drops.back().args[0], game::section07::kKind362List);
            EXPECT_EQ(drops.back().args[2], std::bit_cast<std::uint32_t>(1040.0f));
        }
    }
}

using RunnerDeathTest = RunnerTest;

TEST_F(RunnerDeathTest, APathTypeWordOutsideTheOverlaysCodeEndsTheProgram) {
    mem.set_u32(game::section07::kKind359PathJumps + 8, 0x80300000);
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), spawn(2, 0)), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s7_level1_8021D6D0 at 0x8021D7FC for jump table at 0x80224670");
}

}  // namespace path_runner_test
