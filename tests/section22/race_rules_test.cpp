// The race's rules: the phases' lengths and the race ticks, the finish check's ranking, booking and
// race end, the record time, the swing, the start values with the course kept inside the section's
// tables, and the leave.
#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section01/game_state.h"
#include "section22_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace race_rules_test {

using namespace game::section22;
namespace s0 = game::section00;
using section22_test::bits;
using section22_test::Section22Test;

constexpr float kGoalCourse0 = -5000.0f;
constexpr float kGoalCourse1 = -6000.0f;

class RaceRules : public Section22Test {
protected:
    RaceRules() {
        mem.set_f32(kFinishLines, kGoalCourse0);
        mem.set_f32(kFinishLines + 4, kGoalCourse1);
    }
    void start_race() {
        mem.set_s32(kGameCourse, 0);
        call(velm_s22_race_init);
    }
    s0::objects::velm_object_record object(std::int32_t i) const { return {mem, player_object(i)}; }
    // Player i: state, computer flag and depth.
    void plant(std::int32_t i, std::int32_t state, std::int32_t computer, float z) const {
        player(i).state = state;
        player(i).computer = computer;
        object(i).z = z;
    }
    void computers(std::int32_t count) const { mem.set_s32(kComputerCount, count); }
    std::uint32_t record_time() {
        return call().arg(kRecordTimeHalfword).call_at(game::section01::fn::velm_game_halfword_get).v0() & 0xFFFFu;
    }
    void set_record_time(std::uint32_t time) {
        call().arg(kRecordTimeHalfword).arg(time).call_at(game::section01::fn::velm_game_halfword_set);
    }
    // The update's order for these rules: the phase timer, then the finish check in phases 0-2.
    void tick() {
        recorded(velm_s22_mini_801C77C0);
        if (mem.s32(kPhase) <= kPhaseRace) {
            recorded(velm_s22_race_check_finish);
        }
    }
};

TEST_F(RaceRules, ThePhasesLastTheirTicksAndTheWordCountsOnPastTheLeave) {
    start_race();
    for (std::int32_t i = 0; i < 4; ++i) {
        plant(i, i == 1 ? 1 : (i == 2 ? kOut : kRacing), 0, 0.0f);
    }
    std::map<std::int32_t, int> ticks_in;
    for (int t = 0; t < 60 + 66 + 6001 + 61 + 41 + 1 + 2; ++t) {
        call(velm_s22_mini_801C77C0);
        ++ticks_in[mem.s32(kPhase)];
    }
    EXPECT_EQ(ticks_in[0], 60);
    EXPECT_EQ(ticks_in[1], 66);
    EXPECT_EQ(ticks_in[2], 6001);
    EXPECT_EQ(ticks_in[3], 61);
    EXPECT_EQ(ticks_in[4], 41);
    EXPECT_EQ(ticks_in[5], 1);
    EXPECT_EQ(ticks_in[6], 1);
    EXPECT_EQ(ticks_in[7], 1);
    EXPECT_EQ(mem.s32(kRaceTicks), 6000);
    // The race's end puts everyone still racing out and leaves finishers as they were.
    EXPECT_EQ(player(0).state, kOut);
    EXPECT_EQ(player(1).state, 1);
    EXPECT_EQ(player(2).state, kOut);
    EXPECT_EQ(player(3).state, kOut);
}

TEST_F(RaceRules, ThePhaseTimerStepsUnderTheLockstepOnEveryPhaseAndTimer) {
    start_race();
    set_record_time(0xFFFF);
    for (const std::int32_t phase : {0, 1, 2, 3, 4, 5, 6, -2}) {
        for (const std::int32_t timer : {0, 1}) {
            mem.set_s32(kPhase, phase);
            mem.set_s32(kPhaseTimer, timer);
            mem.set_s32(kRaceTicks, 100);
            recorded(velm_s22_mini_801C77C0);
            if (timer == 1) {
                EXPECT_EQ(mem.s32(kPhase), phase);
                EXPECT_EQ(mem.s32(kPhaseTimer), 0);
                EXPECT_EQ(mem.s32(kRaceTicks), phase == kPhaseRace ? 101 : 100);
            } else {
                EXPECT_EQ(mem.s32(kPhase), phase + 1);
                const std::map<std::int32_t, std::int32_t> next{{0, 65}, {1, 6000}, {2, 60}, {3, 40}, {4, 0}};
                EXPECT_EQ(mem.s32(kPhaseTimer), next.contains(phase) ? next.at(phase) : 0) << phase;
            }
        }
    }
}

TEST_F(RaceRules, FourComputersEndTheFirstThreePhasesInOneTickEachAndKeepTheRecord) {
    start_race();
    set_record_time(1234);
    for (std::int32_t i = 0; i < 4; ++i) {
        plant(i, kRacing, 1, -100.0f * static_cast<float>(i));
    }
    computers(4);
    std::vector<std::int32_t> phases;
    for (int t = 0; t < 4; ++t) {
        tick();
        phases.push_back(mem.s32(kPhase));
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(mem.s32(kPhaseTimer), 60);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(player(i).state, kOut) << i;
    }
    while (mem.s32(kPhase) < kPhaseLeave) {
        tick();
    }
    EXPECT_EQ(record_time(), 1234u);
}

TEST_F(RaceRules, PlayersPassingInOneTickTakeConsecutivePlacesByTheirDepth) {
    start_race();
    mem.set_s32(kPhase, kPhaseRace);
    mem.set_s32(kPhaseTimer, 500);
    mem.set_s32(kRaceTicks, 321);
    // Players 0 and 3 at one depth: the lower index ranks first.
    plant(0, kRacing, 0, -5010.0f);
    plant(1, kRacing, 0, -5020.0f);
    plant(2, kRacing, 0, -4000.0f);
    plant(3, kRacing, 0, -5010.0f);
    computers(0);
    recorded(velm_s22_race_check_finish);
    const std::array<std::int32_t, 4> states{2, 1, kRacing, 3};
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(player(i).state, states[i]) << i;
        EXPECT_EQ(player(i).finish_time, states[i] == kRacing ? 0 : 321) << i;
    }
    EXPECT_EQ(player(2).place, 4);
    EXPECT_EQ(mem.s32(kPhaseTimer), 500);
    // The finishers keep their entries; the last racer passes next and the race ends.
    object(2).z = -5001.0f;
    mem.set_s32(kRaceTicks, 340);
    recorded(velm_s22_race_check_finish);
    EXPECT_EQ(player(2).state, 4);
    EXPECT_EQ(player(2).finish_time, 340);
    EXPECT_EQ(player(1).place, 1);
    EXPECT_EQ(player(0).place, 2);
    EXPECT_EQ(mem.s32(kPhaseTimer), 0);
}

TEST_F(RaceRules, AnOutHumanCountsAsDoneAndTakesNoPlace) {
    start_race();
    mem.set_s32(kPhase, kPhaseRace);
    mem.set_s32(kPhaseTimer, 500);
    plant(0, kOut, 0, -4900.0f);
    plant(1, kRacing, 0, -100.0f);
    plant(2, kRacing, 1, -300.0f);
    plant(3, kRacing, 1, -200.0f);
    player(0).place = 7;
    computers(2);
    recorded(velm_s22_race_check_finish);
    EXPECT_EQ(player(0).place, 7);
    EXPECT_EQ(player(2).place, 1);
    EXPECT_EQ(player(3).place, 2);
    EXPECT_EQ(player(1).place, 3);
    EXPECT_EQ(mem.s32(kPhaseTimer), 500);
    // The other human finishes first: every human is done, the computers go out.
    object(1).z = -5100.0f;
    recorded(velm_s22_race_check_finish);
    EXPECT_EQ(player(1).state, 1);
    EXPECT_EQ(player(2).state, kOut);
    EXPECT_EQ(player(3).state, kOut);
    EXPECT_EQ(mem.s32(kPhaseTimer), 0);
}

TEST_F(RaceRules, TheRecordTimeKeepsTheLowestHumanFinish) {
    struct Finisher {
        std::int32_t state, computer, time;
    };
    struct Case {
        std::uint32_t stored;
        std::array<Finisher, 4> players;
        std::uint32_t expected;
    };
    const Finisher idle{kOut, 0, 0};
    const Case cases[] = {
        {0xFFFF, {Finisher{1, 0, 500}, idle, idle, idle}, 500},
        {400, {Finisher{1, 0, 500}, idle, idle, idle}, 400},
        {500, {Finisher{1, 0, 500}, idle, idle, idle}, 500},
        // No human finished: an out human's and a computer's times do not count.
        {400, {Finisher{kOut, 0, 10}, Finisher{1, 1, 5}, idle, idle}, 400},
        {650, {Finisher{2, 0, 700}, Finisher{1, 0, 600}, Finisher{3, 1, 100}, idle}, 600},
    };
    for (const Case& c : cases) {
        set_record_time(c.stored);
        for (std::int32_t i = 0; i < 4; ++i) {
            player(i).state = c.players[i].state;
            player(i).computer = c.players[i].computer;
            player(i).finish_time = c.players[i].time;
        }
        recorded(velm_s22_record_best_time);
        EXPECT_EQ(record_time(), c.expected) << c.stored;
    }
}

TEST_F(RaceRules, TheSwingRacesBetweenItsEndsAndComesToRestAfter) {
    struct Case {
        std::int32_t state, rising;
        float swing;
        std::int32_t rising_after;
        float swing_after;
    };
    const Case cases[] = {
        {kRacing, 0, 10.0f, 0, 6.0f},
        {kRacing, 0, -38.0f, 1, -40.0f},
        {kRacing, 0, -36.0f, 1, -40.0f},
        {kRacing, 1, 38.0f, 0, 40.0f},
        {kRacing, 1, -2.0f, 1, 2.0f},
        // After the finish or out: out to the centre, and still there.
        {1, 0, 8.0f, 0, 4.0f},
        {1, 0, -8.0f, 0, -12.0f},
        {kOut, 0, -38.0f, 1, -40.0f},
        {kOut, 0, 0.0f, 0, 0.0f},
        {3, 1, -8.0f, 1, -4.0f},
        {3, 1, 8.0f, 1, 12.0f},
        {kOut, 1, 0.0f, 1, 0.0f},
    };
    for (std::size_t k = 0; k < std::size(cases); k += 4) {
        mem.set_s32(kPhase, k == 0 ? kPhaseRace : 7);
        for (std::int32_t i = 0; i < 4; ++i) {
            const Case& c = cases[k + static_cast<std::size_t>(i)];
            player(i).state = c.state;
            player(i).swing_rising = c.rising;
            player(i).swing = c.swing;
        }
        recorded(velm_s22_swing_update);
        for (std::int32_t i = 0; i < 4; ++i) {
            const Case& c = cases[k + static_cast<std::size_t>(i)];
            EXPECT_EQ(bits(player(i).swing), bits(c.swing_after)) << k + static_cast<std::size_t>(i);
            EXPECT_EQ(player(i).swing_rising, c.rising_after) << k + static_cast<std::size_t>(i);
        }
    }
    // Before the race the swing stands.
    mem.set_s32(kPhase, kPhaseCountdown);
    player(0).state = kRacing;
    player(0).swing = 12.0f;
    recorded(velm_s22_swing_update);
    EXPECT_EQ(bits(player(0).swing), bits(12.0f));
}

TEST_F(RaceRules, TheStartValuesKeepTheCourseInsideTheRacesTables) {
    struct Case {
        std::int32_t game_course, course;
        bool noticed;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{1, 1, false}, Case{2, 0, true}, Case{-1, 0, true}, Case{0x7FFFFFFF, 0, true}}) {
        mem.set_s32(kGameCourse, c.game_course);
        mem.set_s32(kPhase, 9);
        mem.set_s32(kPhaseTimer, 3);
        mem.set_s32(kLeaveCountdown, 4);
        testing::internal::CaptureStderr();
        call(velm_s22_race_init);
        const std::string notices = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mem.s32(kCourse), c.course) << c.game_course;
        EXPECT_EQ(notices.find("Race: course " + std::to_string(c.game_course)) != std::string::npos, c.noticed)
            << notices;
        EXPECT_EQ(mem.s32(kPhase), 0);
        EXPECT_EQ(mem.s32(kPhaseTimer), 60);
        EXPECT_EQ(mem.s32(kLeaveCountdown), 0);
    }
}

TEST_F(RaceRules, TheModeWordChoosesTheComputersThreshold) {
    for (const auto& [mode, threshold] : {std::pair{0, 15}, std::pair{1, 12}, std::pair{-3, 12}}) {
        mem.set_s32(kGameMode, mode);
        for (std::uint32_t k = 0; k < 4; ++k) {
            mem.set_f32(kViewOriginX + 4 * k, 1.0f);
            mem.set_f32(kViewOriginY + 4 * k, 2.0f);
            mem.set_f32(kViewOriginZ + 4 * k, 3.0f);
        }
        for (const std::uint32_t word :
             {kStartSlot, kRaceTicks, kSignalImage, kComputerCount, kSignalSounds, kVoicePlayed}) {
            mem.set_s32(word, 5);
        }
        call(velm_s22_race_state_reset);
        EXPECT_EQ(mem.s32(kModeWord), mode);
        EXPECT_EQ(mem.s32(kComputerThreshold), threshold);
        for (std::uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(mem.u32(kViewOriginX + 4 * k), 0u);
            EXPECT_EQ(mem.u32(kViewOriginY + 4 * k), 0u);
            EXPECT_EQ(mem.u32(kViewOriginZ + 4 * k), 0u);
        }
        for (const std::uint32_t word :
             {kStartSlot, kRaceTicks, kSignalImage, kComputerCount, kSignalSounds, kVoicePlayed}) {
            EXPECT_EQ(mem.s32(word), 0) << std::hex << word;
        }
    }
}

TEST_F(RaceRules, TheLeaveFadesToWhiteCountsSixteenAndChoosesTheNextMode) {
    namespace fade = s0::fade;
    constexpr std::uint32_t kRaceMode = 3;
    struct Case {
        std::uint8_t argument;
        std::uint32_t mode;
        std::uint8_t mode_argument;
    };
    for (const Case& c : {Case{1, 90, 1}, Case{3, 37, 3}, Case{0, 37, 3}}) {
        mem.set_u32(s0::kGameMode, kRaceMode);
        mem.set_u8(s0::kGameModeBytes + kRaceMode, c.argument);
        recorded(velm_s22_leave_minigame);
        EXPECT_EQ(mem.s32(kLeaveCountdown), kLeaveTicks);
        EXPECT_EQ(mem.u32(s0::kGameMode), c.mode);
        EXPECT_EQ(mem.u8(s0::kGameModeBytes + c.mode), c.mode_argument);
        EXPECT_EQ(mem.s16(fade::kX1), 320);
        EXPECT_EQ(mem.s16(fade::kY1), 240);
        EXPECT_EQ(mem.u8(fade::kRed), 255);
        EXPECT_EQ(mem.u8(fade::kStep), 16);
        EXPECT_EQ(mem.s8(fade::kMode), fade::kFadingOut);
    }
}

}  // namespace race_rules_test
