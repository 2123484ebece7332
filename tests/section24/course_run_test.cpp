// The minigame loaded for game mode 5 by the kernel's first game process from a synthetic
// cartridge: its entry builds the course and installs the update and draw processes. And a whole
// game from one seed with the actor steered by controller 1's command buttons, as the game plays
// it on a PC without a voice unit: the start and ready pauses, play to its time, the two end
// phases, the leave and the countdown back to the first game process; two runs end alike. And the
// double-precision probe the plain runs' update passes go under, on a step planted in them.
#include "course_run_fixture.h"

#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section24/actor_record.h"
#include "game/section24/drawing.h"
#include "game/section24/update_process.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <utility>

namespace course_run_test {

using namespace section24_test::course_run;

class CourseLoad : public CourseRun {};

// The overlays arrive through the kernel's cartridge copies; the entry leaves phase 0 with 20
// ticks, the actor at its start facing 180, the targets on the open grid points and the two
// processes installed.
TEST_F(CourseLoad, TheKernelLoadsTheMinigameAndItsEntryBuildsTheCourse) {
    begin();
    run_to_update(10);
    EXPECT_TRUE(overlays_loaded());
    EXPECT_EQ(update_entry(), fn::velm_s24_mini_801C94D0);
    EXPECT_EQ(static_cast<std::uint32_t>(s0::process_slots(mem)[1].entry), fn::velm_s24_draw_process);
    EXPECT_EQ(mem.s32(kPhase), 0);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    const velm_s24_actor actor{mem};
    EXPECT_EQ(actor.character, kCharacter);
    EXPECT_EQ(actor.state, -1);
    const s0::velm_object_record body{mem, s0::objects::record(kActorSlot)};
    EXPECT_EQ(body.x.get(), kStartX);
    EXPECT_EQ(body.z.get(), kStartZ);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(body.rotation_y.get()), 0x43340000u);  // 180.0
    // Only the strip's five grid points are open: the first five targets take them, in some order,
    // and the other 95 find no place and stay off the course, so the goal is five.
    std::set<std::pair<float, float>> points;
    for (std::uint32_t slot = kFirstItem; slot < kItemEnd; ++slot) {
        const s0::velm_object_record target{mem, s0::objects::record(slot)};
        if (slot < kFirstItem + kTargetsPlaced) {
            EXPECT_NE(target.state, 0) << slot;
            points.emplace(target.x, target.z);
        } else {
            EXPECT_EQ(target.state, 0) << slot;
        }
    }
    EXPECT_EQ(points,
              (std::set<std::pair<float, float>>{
                  {200.0f, -400.0f}, {200.0f, -600.0f}, {200.0f, -800.0f}, {200.0f, -1000.0f}, {200.0f, -1200.0f}}));
    EXPECT_EQ(mem.s32(kGoalCount), kTargetsPlaced);
}

}  // namespace course_run_test

namespace course_run_test {

TEST_F(CourseRun, OneScriptedPlayerFromOneSeedPlaysToTheSameEndEveryRun) {
    const GameResult first = game();
    // In the start pause, in play while a shot flies and after the goal, in the end phases and the
    // countdown.
    const std::vector<std::size_t> redraw_after = {10, 70, 240, 300, 380, 395};
    GameResult second;
    {
        CourseRun again;
        second = again.game(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    test_support::expect_back_on_the_choice(first);

    // Five common targets stand on the strip; the five shots take them all, and the goal ends play.
    EXPECT_EQ(first.goal, kTargetsPlaced);
    EXPECT_EQ(first.gone, kTargetsPlaced);
    EXPECT_EQ(first.collected, 0);
    EXPECT_TRUE(first.standing_targets.empty());
    EXPECT_EQ(first.actor_x, kStartX);
    EXPECT_EQ(first.actor_z, kStartZ);
    EXPECT_EQ(first.gone, second.gone);
    EXPECT_EQ(first.play_time, second.play_time);

    // A phase whose timer is loaded with T shows for T + 1 ticks; the entry set the start's 20
    // before the first update tick, so the start shows for 20. Play ends on the goal: the fifth
    // shot, fired on play tick 185 from 49.24 ahead of the actor (z -349.24) at 36 a tick, comes
    // within 80 of the last target (z -1200) on its 22nd step, play tick 206, and the goal check
    // of the tick after ends play. Then the phase word counts on until the 16th tick after the
    // leave hands the game back.
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_EQ(runs.size(), 6u + 17u);
    EXPECT_EQ(runs[0], std::make_pair(0, 20));
    EXPECT_EQ(runs[1], std::make_pair(1, 41));
    EXPECT_EQ(runs[2], std::make_pair(2, 208));
    EXPECT_EQ(first.play_time, 207);
    EXPECT_EQ(runs[3], std::make_pair(3, 61));
    EXPECT_EQ(runs[4], std::make_pair(4, 61));
    EXPECT_EQ(runs[5], std::make_pair(5, 1));
    for (std::size_t k = 6; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k], std::make_pair(static_cast<std::int32_t>(k), 1));
    }
}

}  // namespace course_run_test

namespace course_run_probe_test {

using namespace section24_test::course_run;

// Where the probed step below keeps its factor and its product: RAM no scene heap reaches.
constexpr std::uint32_t kProbedFactor = 0x80470100;
constexpr std::uint32_t kProbedProduct = 0x80470108;
constexpr std::uint32_t kProbedRuns = 0x8047010C;

// The course's update process run as the kernel runs it, then one more product by a factor of the
// section's data on a count of its runs kept in guest RAM (1/3, 2/3, ...: mantissas above one), in
// double precision as the game's steps are or in single: the probe on the plain ticks' update
// passes finds the single one.
class ProbedCourse : public CourseRun {
public:
    explicit ProbedCourse(bool single) {
        plant_factor_double(kProbedFactor, 0.1);
        begin();
        run_to_update(kTickLimit);
        stand_in(fn::velm_s24_mini_801C94D0, [this, single](std::uint8_t* rdram, guest_context* ctx) {
            ::velm_s24_mini_801C94D0(rdram, ctx);
            const std::uint32_t runs = mem.u32(kProbedRuns) + 1;
            mem.set_u32(kProbedRuns, runs);
            const float x = static_cast<float>(runs) / 3.0f;
            const double factor = mem.f64(kProbedFactor);
            mem.set_f32(kProbedProduct,
                        single ? x * static_cast<float>(factor) : static_cast<float>(static_cast<double>(x) * factor));
        });
        run_to_hand_back(kTickLimit);
    }
    void TestBody() override {}
};

TEST(CourseRunProbe, AFactorDoubleStepRunInSinglePrecisionFailsThePlainRun) {
    EXPECT_NONFATAL_FAILURE(ProbedCourse(true), "0x80470100");
    const ProbedCourse double_step{false};
}

}  // namespace course_run_probe_test
