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
#include "game/section24/bursts.h"
#include "game/section24/drawing.h"
#include "game/section24/target_removal.h"
#include "game/section24/update_process.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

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

namespace course_run_test {

// A course of 32 open grid points: the strip ahead of the actor lengthened to seven (x 200, z -400
// to -1600) and a block of 25 far to the side. Slots 100 to 131 take them and the rest find no
// place, so the course holds all four kinds of target; the seed puts the spinning target 124
// nearest on the strip, the jumping target 116 next, then the commons 105, 103 and 106, the
// bursting target 110 and the common 117. Seven shots, one every 45 ticks, take the strip's
// targets nearest first; the block's 24 commons stand out of reach, so play would run its whole
// time, and the run is followed over its first 420 ticks only.
const std::vector<OpenPatch> kMixedCourse{{140.0f, -1660.0f, 260.0f, -240.0f}, {-1660.0f, 340.0f, -740.0f, 1260.0f}};
constexpr std::uint16_t kMixedSeed = 44;
constexpr std::uint32_t kSpinning = 124;
constexpr std::uint32_t kJumping = 116;
constexpr std::uint32_t kBursting = 110;
constexpr std::array<std::uint32_t, 4> kStripCommons{105, 103, 106, 117};
constexpr int kMixedTicks = 420;
// The jumping target's data: 30 above the ground, its speed falling by 0.8 a tick, and bounds that
// leave it hittable all the way (a shot's test of the bounds is the targets' own tests' matter).
constexpr double kJumpHeight = 30.0;
constexpr double kJumpFallStep = 0.8;
constexpr double kAlwaysHittable = -1000.0;

struct TargetTick {
    std::int32_t state;
    std::uint32_t yaw;
    float y;
    std::int32_t hit;
};
struct MixedTick {
    std::map<std::uint32_t, TargetTick> targets;
    int bursts = 0;
    std::int32_t gone = 0;
};

class MixedCourse : public CourseRun {
public:
    MixedCourse() : CourseRun(kMixedCourse, kMixedSeed) {
        mem.set_f64(kJumpingTargetHeight, kJumpHeight);
        mem.set_f64(kJumpFall, kJumpFallStep);
        mem.set_f64(kHittableRising, kAlwaysHittable);
        mem.set_f64(kHittableFalling, kAlwaysHittable);
        test_support::plant_sprite_scripts(mem, {kBurstSpriteScript}, {{1, 4}});
        script.clear();
        for (int shot = 0; shot < 7; ++shot) {
            script.push_back({5 + 45 * shot, kButtonA});
        }
    }
    std::int32_t goal_count() const { return mem.s32(kGoalCount); }
    std::vector<MixedTick> ticks() {
        begin();
        return take_each_tick(kMixedTicks, [this] { return tick(); });
    }

private:
    MixedTick tick() const {
        MixedTick now;
        std::vector<std::uint32_t> watched{kSpinning, kJumping, kBursting};
        watched.insert(watched.end(), kStripCommons.begin(), kStripCommons.end());
        for (const std::uint32_t slot : watched) {
            const s0::velm_object_record target{mem, s0::objects::record(slot)};
            now.targets[slot] = {target.state, std::bit_cast<std::uint32_t>(target.rotation_y.get()), target.y,
                                 mem.s32(item_record(slot) + kTargetHit)};
        }
        for (std::uint32_t slot = kFirstBurst; slot < kBurstEnd; ++slot) {
            now.bursts += s0::velm_object_record{mem, s0::objects::record(slot)}.state != 0 ? 1 : 0;
        }
        now.gone = velm_s24_actor{mem}.gone;
        return now;
    }
};

// The first tick on which `slot` was hit, -1 if never.
int hit_tick(const std::vector<MixedTick>& ticks, std::uint32_t slot) {
    for (std::size_t t = 0; t < ticks.size(); ++t) {
        if (ticks[t].targets.at(slot).hit != 0) {
            return static_cast<int>(t);
        }
    }
    return -1;
}

// A hit spinning or jumping target keeps still on the tick of the hit, turns by its step on the
// next 19 and is gone on the 20th, when a burst starts; a hit target of slot 110 bursts at once.
void expect_spun_and_burst(const std::vector<MixedTick>& ticks, std::uint32_t slot, float step) {
    const int hit = hit_tick(ticks, slot);
    ASSERT_GT(hit, 0) << slot;
    ASSERT_LT(hit + 20, static_cast<int>(ticks.size())) << slot;
    float yaw = std::bit_cast<float>(ticks[static_cast<std::size_t>(hit - 1)].targets.at(slot).yaw);
    EXPECT_EQ(ticks[static_cast<std::size_t>(hit)].targets.at(slot).yaw, std::bit_cast<std::uint32_t>(yaw)) << slot;
    for (int t = hit + 1; t < hit + 20; ++t) {
        yaw += step;
        if (yaw >= 360.0f) {
            yaw -= 360.0f;
        }
        const TargetTick& at = ticks[static_cast<std::size_t>(t)].targets.at(slot);
        EXPECT_NE(at.state, 0) << slot << " tick " << t;
        EXPECT_EQ(at.yaw, std::bit_cast<std::uint32_t>(yaw)) << slot << " tick " << t;
    }
    EXPECT_EQ(ticks[static_cast<std::size_t>(hit + 20)].targets.at(slot).state, 0) << slot;
    EXPECT_EQ(ticks[static_cast<std::size_t>(hit + 20)].bursts, ticks[static_cast<std::size_t>(hit + 19)].bursts + 1)
        << slot;
}

TEST(MixedCourseRun, EveryKindOfTargetMeetsTheShotsAsItsKindSays) {
    std::vector<MixedTick> ticks;
    std::int32_t goal = 0;
    {
        MixedCourse run;
        ticks = run.ticks();
        goal = run.goal_count();
    }
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(kMixedTicks));
    // The 32 placed targets less the four that are no common ones.
    EXPECT_EQ(goal, 28);

    // Nearest first: each shot takes the next of the strip's targets.
    const std::vector<std::uint32_t> order{kSpinning, kJumping, 105, 103, 106, kBursting, 117};
    for (std::size_t k = 1; k < order.size(); ++k) {
        EXPECT_LT(hit_tick(ticks, order[k - 1]), hit_tick(ticks, order[k])) << order[k];
    }
    expect_spun_and_burst(ticks, kSpinning, 12.0f);
    expect_spun_and_burst(ticks, kJumping, 30.0f);
    const int burst_hit = hit_tick(ticks, kBursting);
    ASSERT_GT(burst_hit, 0);
    EXPECT_EQ(ticks[static_cast<std::size_t>(burst_hit)].targets.at(kBursting).state, 0);
    EXPECT_EQ(ticks[static_cast<std::size_t>(burst_hit)].bursts,
              ticks[static_cast<std::size_t>(burst_hit - 1)].bursts + 1);
    // Only the commons count, each on the tick of its hit.
    for (const std::uint32_t common : kStripCommons) {
        const int hit = hit_tick(ticks, common);
        ASSERT_GT(hit, 0) << common;
        EXPECT_EQ(ticks[static_cast<std::size_t>(hit)].targets.at(common).state, 0) << common;
        EXPECT_EQ(ticks[static_cast<std::size_t>(hit)].gone, ticks[static_cast<std::size_t>(hit - 1)].gone + 1)
            << common;
    }
    EXPECT_EQ(ticks.back().gone, 4);

    // The jumping target's height, worked tick by tick as its data and its step say: 18 ticks on
    // the ground, 21 in the air adding v|v| with v then lowered by 0.8 in double precision, one to
    // arm the next jump; a hit target finishes its jump and arms none. The run is followed from the
    // ticks of the update; the entry stood it 30 above the ground (1.0) and armed it with 40.
    const int jumping_hit = hit_tick(ticks, kJumping);
    float y = 31.0f;
    float v = 8.0f;
    std::int32_t timer = 40;
    for (std::size_t t = 0; t < ticks.size() && static_cast<int>(t) < jumping_hit + 20; ++t) {
        const std::int32_t was = timer;
        timer = was - 1;
        if (was >= 2 && was <= 22) {
            y = y + v * std::fabs(v);
            v = static_cast<float>(static_cast<double>(v) - kJumpFallStep);
        } else if (was - 1 <= 0) {
            const bool hit = jumping_hit >= 0 && static_cast<int>(t) >= jumping_hit;
            timer = hit ? 0 : 40;
            v = hit ? 0.0f : 8.0f;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ticks[t].targets.at(kJumping).y), std::bit_cast<std::uint32_t>(y))
            << "tick " << t;
    }
}

}  // namespace course_run_test
