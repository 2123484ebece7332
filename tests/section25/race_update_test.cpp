// The race's tick and its phase machine: each phase's timer, messages, timer display and winner's
// voice; the phases' lengths; the solved test; the tick's order of calls, pause and quit, the end
// of play five ticks after the solving slide starts, the end of play time and the leave countdown.
#include "game/section25/race_update.h"

#include "game/section00/addresses.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section25/addresses.h"
#include "game/section25/race_lifecycle.h"
#include "osemu/os_records.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace race_update_test {

using namespace game::section25;
namespace s0 = game::section00;
namespace s20 = game::section20;
using section25_test::Grid;
using section25_test::Section25Test;
using test_support::MinigameHookEvent;

using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The callees of the tick itself, with the flags their hooks carry.
constexpr std::uint32_t kPadSelect = 0x800300C4;
constexpr std::uint32_t kPadRepeat = 0x80030FA8;
constexpr std::uint32_t kStopAll = 0x800446A0;
constexpr std::uint32_t kInstall = 0x800280DC;
constexpr std::uint32_t kOrbit = 0x8002F064;
constexpr std::uint32_t kMessageStep = 0x801BB538;
constexpr std::uint32_t kIsPaused = 0x801BD148;
constexpr std::uint32_t kPauseCheck = 0x801BD154;
constexpr std::uint32_t kPhaseMachine = 0x801C378C;
constexpr std::uint32_t kTiles = 0x801C50C0;
constexpr std::uint32_t kButtons = 0x801C4D8C;
constexpr std::uint32_t kCursor = 0x801C59E8;
constexpr std::uint32_t kReveal = 0x801C575C;
constexpr std::uint32_t kSolvedTest = 0x801C3978;
constexpr std::uint32_t kPlaces = 0x801C4724;
constexpr std::uint32_t kLeave = 0x801C3680;
constexpr std::uint32_t kTimerStep = 0x801BB810;
constexpr std::uint32_t kMessageShow = 0x801BB6BC;
constexpr std::uint32_t kTimerShow = 0x801BBABC;
constexpr std::uint32_t kPlayEffect = 0x800444C0;
constexpr std::uint32_t kSetParam = 0x800445E0;
constexpr std::uint32_t kInitialProcess = 0x800433D8;

constexpr std::uint16_t kStart = osemu::kContButtonStart;
constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::int16_t kCharacters[kPlayerCount] = {4, 1, 5, 2};
const Grid kScrambled = {
    {-1, -1, -1, -1, -1}, {-1, 0, 8, 2, -1}, {-1, 3, 1, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}};

class RaceUpdate : public Section25Test {
protected:
    RaceUpdate() {
        lockstep->expect_routines(velm_section20_definition(),
                                  {s20::fn::velm_minigame_pause_check, s20::fn::velm_minigame_pause_input,
                                   s20::fn::velm_minigame_pause_menu_input, s20::fn::velm_minigame_quit_confirm_input,
                                   s20::fn::velm_minigame_is_paused, s20::fn::velm_minigame_message_show,
                                   s20::fn::velm_minigame_timer_step, s20::fn::velm_minigame_timer_show});
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(kCharacters[n])});
            record(n).computer = 0;
            // Nobody holds a button, so these stay out of order.
            plant_grid(n, kScrambled);
        }
        mem.set_s32(s0::kGameMode, 6);
        clear_effect();
    }
    void at_tick(std::int32_t phase, std::int16_t timer) const {
        mem.set_s32(kPhase, phase);
        mem.set_s16(kPhaseTimer, timer);
    }
    void tick() {
        lockstep->clear_events();
        call(velm_s25_update);
    }
    void step_phases() {
        lockstep->clear_events();
        call(velm_s25_mini_801C378C);
    }
    // The calls a section-25 routine reported, of the callees in `of`.
    Calls calls(const std::set<std::uint32_t>& of) const {
        Calls seen;
        for (const MinigameHookEvent& event : lockstep->events()) {
            if (event.kind == MinigameHookEvent::call && event.section == kRomAddress && of.contains(event.address)) {
                seen.emplace_back(event.address, event.flag);
            }
        }
        return seen;
    }
    Calls tick_calls() const {
        return calls({kPadSelect, kPadRepeat, kStopAll, kInstall, kOrbit, kMessageStep, kIsPaused, kPauseCheck,
                      kPhaseMachine, kTiles, kButtons, kCursor, kReveal, kSolvedTest, kPlaces, kLeave, kTimerStep});
    }
    // The tick's boundaries open its report and close it before the return's delay slot, which
    // releases the frame.
    void expect_bracketed() const {
        const std::vector<MinigameHookEvent>& events = lockstep->events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.front().kind, MinigameHookEvent::boundary);
        EXPECT_EQ(events.front().address, fn::velm_s25_update);
        EXPECT_EQ(events.front().flag, 0u);
        const MinigameHookEvent& close = events[events.size() - 2];
        EXPECT_EQ(close.kind, MinigameHookEvent::boundary);
        EXPECT_EQ(close.address, fn::velm_s25_update);
        EXPECT_EQ(close.flag, 1u);
        EXPECT_EQ(events.back().kind, MinigameHookEvent::instruction);
        EXPECT_EQ(events.back().word, 0x27BD0028u);  // addiu sp, sp, 40
    }
};

// The calls of a tick that runs whole, after the pause checks it makes.
Calls whole_tick(const Calls& pause_checks) {
    Calls expected = {{kPadSelect, 0}, {kPadRepeat, 0}};
    expected.insert(expected.end(), pause_checks.begin(), pause_checks.end());
    expected.emplace_back(kPhaseMachine, 1);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        for (const std::uint32_t callee : {kTiles, kButtons, kCursor, kReveal, kSolvedTest}) {
            expected.emplace_back(callee, 1);
        }
    }
    expected.emplace_back(kLeave, 1);
    for (int k = 0; k < 4; ++k) {
        expected.emplace_back(kOrbit, 0);
    }
    expected.emplace_back(kMessageStep, 0);
    expected.emplace_back(kTimerStep, 1);
    return expected;
}

struct PhaseEntry {
    const char* name;
    std::int32_t phase_before;
    std::int32_t phase_after;
    std::int16_t timer_after;
    std::int32_t message;  // the framework's message word after; 99 untouched
    std::int32_t timer_state;
    std::int32_t timer_count;
    std::int16_t time_value;
    Calls calls;
};

TEST_F(RaceUpdate, EachPhaseStartsWithItsTimerMessageAndTimerDisplay) {
    const PhaseEntry cases[] = {
        {"BeforeTheFirstPhase", -1, 0, -7, 99, 7, 77, 555, {}},
        {"CountIn", 0, 1, 30, 1, 7, 77, 555, {{kMessageShow, 1}}},
        {"Play", 1, 2, 6000, 2, 1, 6020, 6000, {{kMessageShow, 1}, {kTimerShow, 1}}},
        {"TimeUp", 2, 3, 80, 3, 0, 77, 555, {{kTimerShow, 1}, {kMessageShow, 1}}},
        {"Leave", 4, 5, 0, 99, 7, 77, 555, {}},
        {"AfterTheLast", 5, 6, -7, 99, 7, 77, 555, {}},
        {"FarOn", 40, 41, -7, 99, 7, 77, 555, {}},
    };
    for (const PhaseEntry& c : cases) {
        at_tick(c.phase_before, -7);
        mem.set_s32(s20::kMessage, 99);
        mem.set_s32(s20::kTimerState, 7);
        mem.set_s32(s20::kTimerCount, 77);
        mem.set_s16(kTimeValue, 555);
        step_phases();
        EXPECT_EQ(mem.s32(kPhase), c.phase_after) << c.name;
        EXPECT_EQ(mem.s16(kPhaseTimer), c.timer_after) << c.name;
        EXPECT_EQ(mem.s32(s20::kMessage), c.message) << c.name;
        EXPECT_EQ(mem.s32(s20::kTimerState), c.timer_state) << c.name;
        EXPECT_EQ(mem.s32(s20::kTimerCount), c.timer_count) << c.name;
        EXPECT_EQ(mem.s16(kTimeValue), c.time_value) << c.name;
        EXPECT_EQ(calls({kMessageShow, kTimerShow, kPlayEffect, kSetParam}), c.calls) << c.name;
    }
}

TEST_F(RaceUpdate, ARunningTimerOnlyCountsDown) {
    at_tick(kPhasePlay, 1);
    mem.set_s32(s20::kMessage, 99);
    step_phases();
    EXPECT_EQ(mem.s32(kPhase), kPhasePlay);
    EXPECT_EQ(mem.s16(kPhaseTimer), 0);
    EXPECT_EQ(mem.s32(s20::kMessage), 99);
    EXPECT_TRUE(calls({kMessageShow, kTimerShow}).empty());
}

struct WinnerCase {
    std::int16_t character;
    std::int32_t message;
    std::int32_t voice;  // -1 none
};

TEST_F(RaceUpdate, TheWinnerGetsTheMessageAndVoiceOfItsCharacter) {
    const WinnerCase cases[] = {{0, 6, 4},    {1, 7, 163},  {2, 8, 196}, {3, 9, 185},
                                {4, 10, 152}, {5, 11, 174}, {6, 12, -1}, {-1, 5, -1}};
    for (const WinnerCase& c : cases) {
        at_tick(kPhaseResult, 0);
        mem.set_s16(kNoWinner, 0);
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            record(n).place = static_cast<std::int16_t>(n == 2 ? 0 : 4 - n);
        }
        record(2).character = c.character;
        clear_effect();
        step_phases();
        EXPECT_EQ(mem.s16(kPhaseTimer), 80) << c.character;
        EXPECT_EQ(mem.s32(s20::kMessage), c.message) << c.character;
        EXPECT_EQ(last_effect(), c.voice) << c.character;
        // The level call's hook follows every winner, voiced or not.
        const Calls expected = c.voice < 0 ? Calls{{kMessageShow, 1}, {kSetParam, 0}}
                                           : Calls{{kMessageShow, 1}, {kPlayEffect, 0}, {kSetParam, 0}};
        EXPECT_EQ(calls({kMessageShow, kPlayEffect, kSetParam}), expected) << c.character;
    }
}

TEST_F(RaceUpdate, WithoutAWinnerEveryPlaceZeroStaysSilentBehindMessageTwelve) {
    at_tick(kPhaseResult, 0);
    mem.set_s16(kNoWinner, 1);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        record(n).place = 0;
    }
    step_phases();
    EXPECT_EQ(mem.s32(s20::kMessage), 12);
    EXPECT_EQ(last_effect(), -1);
    EXPECT_EQ(calls({kMessageShow, kPlayEffect, kSetParam}), (Calls{{kMessageShow, 1}}));
}

TEST_F(RaceUpdate, APhaseWithTimerTLastsTPlusOneTicks) {
    lockstep.reset();
    at_tick(kPhaseScramble, 130);
    std::vector<std::int32_t> lengths;
    std::int32_t phase = kPhaseScramble;
    std::int32_t ticks = 0;
    while (lengths.size() < 7) {
        call(velm_s25_mini_801C378C);
        ++ticks;
        if (mem.s32(kPhase) != phase) {
            lengths.push_back(ticks);
            phase = mem.s32(kPhase);
            ticks = 0;
        }
    }
    EXPECT_EQ(lengths, (std::vector<std::int32_t>{131, 31, 6001, 81, 81, 1, 1}));
}

struct SolvedCase {
    const char* name;
    std::int32_t phase;
    std::int16_t solved;
    std::int16_t slide_left;
    Grid grid;
    std::uint32_t returned;
    std::int16_t solved_after;
    std::int16_t finish_after;
};

TEST_F(RaceUpdate, TheSolvedTestWaitsForTheGridInOrderAndTheSlideToEnd) {
    const Grid kSolved = solved();
    const Grid kLastPairSwapped = {
        {-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 4, 5, -1}, {-1, 6, 8, 7, -1}, {-1, -1, -1, -1, -1}};
    const Grid kFirstWrong = {
        {-1, -1, -1, -1, -1}, {-1, 1, 0, 2, -1}, {-1, 3, 4, 5, -1}, {-1, 6, 7, 8, -1}, {-1, -1, -1, -1, -1}};
    // The border plays no part.
    const Grid kOddBorder = {{3, 3, 3, 3, 3}, {3, 0, 1, 2, 3}, {3, 3, 4, 5, 3}, {3, 6, 7, 8, 3}, {3, 3, 3, 3, 3}};
    const SolvedCase cases[] = {
        {"OutsidePlay", kPhaseResult, 0, 0, kSolved, 0, 0, 6000},
        {"InOrderNow", kPhasePlay, 0, 50, kSolved, 0, 1, 4321},
        {"StillSliding", kPhasePlay, 1, 10, kSolved, 0, 1, 4321},
        {"Settled", kPhasePlay, 1, 0, kLastPairSwapped, 1, 1, 6000},
        {"LastPairSwapped", kPhasePlay, 0, 0, kLastPairSwapped, 0, 0, 6000},
        {"FirstCellWrong", kPhasePlay, 0, 0, kFirstWrong, 0, 0, 6000},
        {"OddBorder", kPhasePlay, 0, 0, kOddBorder, 0, 1, 4321},
    };
    for (const SolvedCase& c : cases) {
        at_tick(c.phase, 4321);
        plant_grid(1, c.grid);
        record(1).solved = c.solved;
        record(1).slide_left = c.slide_left;
        record(1).finish_time = 6000;
        ctx.r[reg::v0] = 0x55;
        EXPECT_EQ(call(velm_s25_check_solved, {1, player_address(1)}).v0(), c.returned) << c.name;
        EXPECT_EQ(record(1).solved, c.solved_after) << c.name;
        EXPECT_EQ(record(1).finish_time, c.finish_after) << c.name;
    }
}

TEST_F(RaceUpdate, APlayTickCallsEveryonesRoutinesInOrder) {
    at_tick(kPhasePlay, 3000);
    tick();
    expect_bracketed();
    EXPECT_EQ(tick_calls(), whole_tick({{kPauseCheck, 1}, {kPauseCheck, 1}, {kPauseCheck, 1}, {kPauseCheck, 1}}));
    EXPECT_EQ(mem.s16(kPhaseTimer), 2999);
    // Outside play nobody is asked about pause.
    at_tick(kPhaseResult, 50);
    record(0).computer = 1;
    tick();
    EXPECT_EQ(tick_calls(), whole_tick({}));
    EXPECT_EQ(mem.s16(kPhaseTimer), 49);
}

struct PauseCase {
    const char* name;
    std::int32_t presser;
    std::int16_t presser_computer;
    std::int32_t phase;
    bool paused;
    std::int32_t checks;  // pause checks made
};

TEST_F(RaceUpdate, AHumansStartInPlayEndsTheTickAtOnce) {
    const PauseCase cases[] = {
        {"FirstHuman", 0, 0, kPhasePlay, true, 1},
        {"LastHuman", 3, 0, kPhasePlay, true, 4},
        {"Computer", 2, 1, kPhasePlay, false, 3},
        {"BeforePlay", 1, 0, 1, false, 0},
    };
    for (const PauseCase& c : cases) {
        mem.set_s32(s20::kPaused, 0);
        at_tick(c.phase, 300);
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            record(n).computer = static_cast<std::int16_t>(n == c.presser ? c.presser_computer : 0);
            mem.set_u16(s0::kPadNewlyPressed + 2 * static_cast<std::uint32_t>(n), n == c.presser ? kStart : 0);
        }
        tick();
        expect_bracketed();
        EXPECT_EQ(mem.s32(s20::kPaused), c.paused ? 1 : 0) << c.name;
        const Calls checks(static_cast<std::size_t>(c.checks), {kPauseCheck, 1});
        Calls expected = whole_tick(checks);
        if (c.paused) {
            expected = {{kPadSelect, 0}, {kPadRepeat, 0}};
            expected.insert(expected.end(), checks.begin(), checks.end());
            expected.emplace_back(kTimerStep, 1);
        }
        EXPECT_EQ(tick_calls(), expected) << c.name;
        EXPECT_EQ(mem.s16(kPhaseTimer), c.paused ? 300 : 299) << c.name;
    }
}

TEST_F(RaceUpdate, AQuitLeavesAtOnceAndThePausedCountdownStandsStill) {
    at_tick(kPhasePlay, 300);
    mem.set_s32(s20::kPaused, 1);
    mem.set_s32(s20::kPausePlayer, 1);
    mem.set_s32(s20::kPauseOption, 1);
    mem.set_s32(s20::kPauseResult, 2);
    tick();
    expect_bracketed();
    EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
    EXPECT_EQ(mem.s16(kPhaseTimer), 300);
    EXPECT_EQ(
        tick_calls(),
        (Calls{{kPadSelect, 0}, {kPadRepeat, 0}, {kPauseCheck, 1}, {kPauseCheck, 1}, {kLeave, 1}, {kTimerStep, 1}}));
    tick();
    expect_bracketed();
    EXPECT_EQ(mem.s32(kLeaveCountdown), 15);
    EXPECT_EQ(mem.s16(kPhaseTimer), 300);
    EXPECT_EQ(tick_calls(), (Calls{{kPadSelect, 0}, {kPadRepeat, 0}, {kIsPaused, 0}, {kTimerStep, 1}}));
}

TEST_F(RaceUpdate, TheLeaveHandsTheGameBackInTheSixteenthTickAfterIt) {
    at_tick(4, 0);
    const s0::velm_process_slot slot = s0::process_slots(mem)[0];
    slot.entry = fn::velm_s25_update;
    tick();
    EXPECT_EQ(mem.s32(kPhase), 5);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
    for (int after = 1; after <= 16; ++after) {
        tick();
        const bool handed = after == 16;
        EXPECT_EQ(slot.entry, handed ? kInitialProcess : fn::velm_s25_update) << after;
        EXPECT_EQ(mem.s32(kLeaveCountdown), std::max(16 - after, 1)) << after;
        // The tick goes on meanwhile; the phases count on from 6.
        EXPECT_EQ(mem.s32(kPhase), 5 + after) << after;
        if (handed) {
            EXPECT_EQ(mem.u32(s0::kPendingSwitch), s0::kSwitchReleasingScene);
            EXPECT_EQ(s0::process_slots(mem)[1].entry, 0u);
            Calls expected = {{kPadSelect, 0}, {kPadRepeat, 0}, {kStopAll, 0}, {kInstall, 0}, {kIsPaused, 0}};
            const Calls rest = whole_tick({});
            expected.insert(expected.end(), rest.begin() + 2, rest.end());
            EXPECT_EQ(tick_calls(), expected);
        }
    }
}

TEST_F(RaceUpdate, PlayEndsFiveTicksAfterTheSolvingSlideStarts) {
    constexpr std::int32_t kSolver = 1;
    for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
        s0::objects::velm_object_record{mem, s0::objects::record(tile_slot(kSolver, k))}.state = 1;
    }
    plant_grid(kSolver,
               {{-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 4, 5, -1}, {-1, 6, 8, 7, -1}, {-1, -1, -1, -1, -1}});
    record(kSolver).cursor_column = 3;
    record(kSolver).cursor_row = 3;
    at_tick(kPhasePlay, 4000);
    mem.set_u16(s0::kPadHeld + 2 * kSolver, kA);
    std::vector<std::int16_t> finish_times;
    for (int t = 0; t <= 5; ++t) {
        tick();
        mem.set_u16(s0::kPadHeld + 2 * kSolver, 0);
        finish_times.push_back(record(kSolver).finish_time);
        EXPECT_EQ(record(kSolver).solved, 1) << t;
        EXPECT_EQ(mem.s16(kFinished), t == 5 ? 1 : 0) << t;
        EXPECT_EQ(mem.s16(kPhaseTimer), t == 5 ? 0 : 3999 - t) << t;
        const bool places = !calls({kPlaces}).empty();
        EXPECT_EQ(places, t == 5) << t;
    }
    EXPECT_EQ(finish_times, (std::vector<std::int16_t>{3999, 3998, 3997, 3996, 3995, 3995}));
    EXPECT_EQ(record(kSolver).place, 0);
    EXPECT_EQ(mem.s16(kNoWinner), 0);
    mem.set_s32(s20::kTimerState, 1);
    tick();
    EXPECT_EQ(mem.s32(kPhase), kPhaseResult);
    EXPECT_EQ(mem.s16(kPhaseTimer), 80);
    EXPECT_EQ(mem.s32(s20::kTimerState), 0);
}

TEST_F(RaceUpdate, WhenThePlayTimeRunsOutNobodyWins) {
    at_tick(kPhasePlay, 2);
    tick();
    EXPECT_TRUE(calls({kPlaces}).empty());
    tick();
    EXPECT_EQ(mem.s16(kPhaseTimer), 0);
    EXPECT_EQ(calls({kPlaces}), (Calls{{kPlaces, 1}}));
    EXPECT_EQ(mem.s16(kNoWinner), 1);
    tick();
    EXPECT_EQ(mem.s32(kPhase), kPhaseResult);
    EXPECT_TRUE(calls({kPlaces}).empty());
}

}  // namespace race_update_test
