// The three selection screens: the player-count cursor and choice, the leaves by mode byte, the
// character picks of humans and computers, the purchases and options of the minigame selection,
// and the recorder's boundaries around each update.
#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section20/addresses.h"
#include "game/section20/character_screen.h"
#include "game/section20/player_count_screen.h"
#include "game/section20/selection_screen.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace selection_screens_test {

using namespace game::section20;
namespace s0 = game::section00;
using section20_test::kNoEffect;
using section20_test::ScreenTest;

using namespace section20_test::buttons;

// The game state's minigame words by their documented addresses, apart from the record that
// declares them, so that a wrong offset there shows here.
constexpr std::uint32_t kPlayerCharacters = 0x801B3688;  // 4 x s32
constexpr std::uint32_t kOptionA = 0x801B36B4;
constexpr std::uint32_t kComputerFlags = 0x801B36C8;  // 4 x s32
constexpr std::uint32_t kOptionB = 0x801B36D8;
constexpr std::uint32_t kMinigameNumber = 0x801B36E8;
constexpr std::uint32_t kPlayersChoice = 0x801B375C;

constexpr std::uint32_t kMode35Countdown = 0x801C34C0;
constexpr std::uint32_t kMode35Cursor = 0x801C34C4;
constexpr std::uint32_t kMode35Timer = 0x801C34CC;

struct MoveCase {
    std::int32_t cursor;
    std::uint16_t direction;
    std::int32_t after;
};

class PlayerCountMoves : public ScreenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerCountMoves, TheDpadMovesOnlyWhereTheTableLeadsAndPlaysTheCursorSoundThen) {
    const MoveCase& c = GetParam();
    enter_with_argument(35, 2);
    mem.set_s32(kMode35Cursor, c.cursor);
    mem.set_s32(kMode35Timer, 21);
    press(0, 0, c.direction);
    call(velm_mode35_update);
    EXPECT_EQ(mem.s32(kMode35Cursor), c.after);
    EXPECT_EQ(last_effect(), c.after != c.cursor ? 225 : kNoEffect);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerCountMoves,
                         ::testing::Values(MoveCase{1, kRight, 2}, MoveCase{1, kLeft, 1}, MoveCase{1, kUp, 1},
                                           MoveCase{1, kDown, 3}, MoveCase{2, kRight, 2}, MoveCase{2, kLeft, 1},
                                           MoveCase{2, kUp, 2}, MoveCase{2, kDown, 4}, MoveCase{3, kRight, 4},
                                           MoveCase{3, kLeft, 3}, MoveCase{3, kUp, 1}, MoveCase{3, kDown, 3},
                                           MoveCase{4, kRight, 4}, MoveCase{4, kLeft, 3}, MoveCase{4, kUp, 2},
                                           MoveCase{4, kDown, 4}, MoveCase{5, kRight, 5}, MoveCase{5, kLeft, 4},
                                           MoveCase{5, kUp, 2}, MoveCase{5, kDown, 5},
                                           // A cursor a save brought back from outside the table does not move.
                                           MoveCase{9, kLeft, 9}));

TEST_F(ScreenTest, APlayerCountChoiceStoresTheEntryAndOneComputerFlagPerPlayer) {
    const std::vector<std::vector<std::int32_t>> flags = {
        {0, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 1, 1, 1}};
    enter_with_argument(35, 2);
    for (std::int32_t c = 1; c <= 5; ++c) {
        mem.set_s32(kMode35Cursor, c);
        mem.set_s32(kMode35Timer, 21);
        press(0, kA | kB);
        clear_effect();
        call(velm_mode35_update);
        EXPECT_EQ(mem.s32(kPlayersChoice), c);
        for (std::uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(mem.s32(kComputerFlags + 4 * i), flags[c - 1][i]) << c << " player " << i;
        }
        EXPECT_EQ(mem.s32(kMode35Timer), 20);
        EXPECT_EQ(last_effect(), 226);
    }
}

TEST_F(ScreenTest, AConfirmedCountLeavesForTheCharacterScreenTwentyTicksAfterTheA) {
    enter_with_argument(35, 2);
    mem.set_s32(kMode35Cursor, 2);
    mem.set_s32(kMode35Timer, 21);
    press(0, kA);
    call(velm_mode35_update);
    press(0, kB);  // ignored while the choice counts down
    for (int tick = 1; tick < 20; ++tick) {
        call(velm_mode35_update);
        ASSERT_EQ(mem.s32(kMode35Countdown), 0) << tick;
    }
    call(velm_mode35_update);
    EXPECT_EQ(mem.s32(kMode35Countdown), 1);
    EXPECT_EQ(game_mode(), 36u);
    EXPECT_EQ(mode_argument(36), 2);
}

struct LeaveCase {
    const char* name;
    guest_func leave;
    std::uint32_t countdown_word;
    std::uint32_t mode;
    std::uint8_t byte;
    std::uint32_t forward;
    std::int32_t countdown;
    std::uint32_t next_mode;  // 0: no mode change
    std::uint8_t next_byte;
    bool fades;
};

class ScreenLeaves : public ScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ScreenLeaves, TheModeByteChoosesWhereALeaveGoes) {
    const LeaveCase& c = GetParam();
    enter_with_argument(c.mode, c.byte);
    call(c.leave, {c.forward});
    EXPECT_EQ(mem.s32(c.countdown_word), c.countdown);
    EXPECT_EQ(game_mode(), c.next_mode == 0 ? c.mode : c.next_mode);
    if (c.next_mode != 0) {
        EXPECT_EQ(mode_argument(c.next_mode), c.next_byte);
    }
    EXPECT_EQ(fade_mode() == 1, c.fades);
}

constexpr std::uint32_t kMode36Countdown = 0x801C3520;
constexpr std::uint32_t kMode37Countdown = 0x801C364C;

INSTANTIATE_TEST_SUITE_P(
    ByModeByte, ScreenLeaves,
    ::testing::Values(
        LeaveCase{"Count1Forward", velm_mode35_leave, kMode35Countdown, 35, 1, 1, 16, 90, 1, true},
        LeaveCase{"Count1Back", velm_mode35_leave, kMode35Countdown, 35, 1, 0, 16, 90, 1, true},
        LeaveCase{"Count2Forward", velm_mode35_leave, kMode35Countdown, 35, 2, 0x10001, 1, 36, 2, false},
        LeaveCase{"Count2BackLowHalfZero", velm_mode35_leave, kMode35Countdown, 35, 2, 0x10000, 16, 32, 2, true},
        LeaveCase{"Count3Back", velm_mode35_leave, kMode35Countdown, 35, 3, 0, 16, 32, 2, true},
        LeaveCase{"Count4Nothing", velm_mode35_leave, kMode35Countdown, 35, 4, 1, 0, 0, 0, false},
        LeaveCase{"Characters1", velm_mode36_leave, kMode36Countdown, 36, 1, 1, 16, 90, 1, true},
        LeaveCase{"Characters2Forward", velm_mode36_leave, kMode36Countdown, 36, 2, 1, 1, 37, 2, false},
        LeaveCase{"Characters2Back", velm_mode36_leave, kMode36Countdown, 36, 2, 0, 1, 35, 3, false},
        LeaveCase{"Characters3Nothing", velm_mode36_leave, kMode36Countdown, 36, 3, 1, 0, 0, 0, false},
        LeaveCase{"Selection1Start", velm_s20_mini_801BEF70, kMode37Countdown, 37, 1, 1, 16, 90, 1, true},
        LeaveCase{"Selection2Leave", velm_s20_mini_801BEF70, kMode37Countdown, 37, 2, 0, 1, 36, 2, false},
        LeaveCase{"Selection3Leave", velm_s20_mini_801BEF70, kMode37Countdown, 37, 3, 0, 1, 36, 2, false},
        LeaveCase{"Selection0Nothing", velm_s20_mini_801BEF70, kMode37Countdown, 37, 0, 1, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

TEST_F(ScreenTest, StartingAMinigameSetsItsModeFromItsNumberAndFadesToWhiteEitherWay) {
    const std::uint32_t modes[14] = {2, 3, 4, 5, 0, 0, 6, 7, 8, 0, 0, 10, 0, 11};
    for (std::uint32_t number = 0; number < 15; ++number) {
        enter_with_argument(37, 2);
        mem.set_s8(s0::fade::kMode, s0::fade::kCleared);
        mem.set_u32(kMinigameNumber, number);
        call(velm_s20_mini_801BEF70, {1});
        const std::uint32_t mode = number < 14 ? modes[number] : 0;
        EXPECT_EQ(game_mode(), mode == 0 ? 37u : mode) << number;
        if (mode != 0) {
            EXPECT_EQ(mode_argument(mode), 2) << number;
        }
        EXPECT_EQ(mem.s32(kMode37Countdown), 16) << number;
        EXPECT_EQ(fade_mode(), 1) << number;
        EXPECT_EQ(mem.u8(s0::fade::kRed), 255) << number;
    }
}

TEST_F(ScreenTest, EachUpdateOpensAndClosesItsRecordingAroundEverythingItReports) {
    struct Update {
        guest_func update;
        std::uint32_t mode;
        const char* routine;
    };
    const Update updates[] = {{velm_mode35_update, 35, "801BD5B8"},
                              {velm_mode36_update, 36, "801BE430"},
                              {velm_mode37_update, 37, "801BF8CC"}};
    for (const Update& u : updates) {
        hooks().clear();
        enter_with_argument(u.mode, 2);
        mem.set_s32(kMode35Timer, 21);
        press(0, 0, kRight);
        call(u.update);
        ASSERT_GE(hooks().size(), 3u);
        EXPECT_EQ(hooks().front(), std::string("boundary 18BDF0 ") + u.routine + " 0");
        EXPECT_EQ(hooks().back(), std::string("boundary 18BDF0 ") + u.routine + " 1");
        EXPECT_EQ(hooks()[1], "call 80042A9C 0");  // the pads, first of all
        EXPECT_EQ(std::count_if(hooks().begin(), hooks().end(),
                                [](const std::string& h) { return h.rfind("boundary", 0) == 0; }),
                  2);
    }
}

TEST_F(ScreenTest, ThePlayerCountUpdateReportsItsCursorSoundAtItsExitEveryTick) {
    enter_with_argument(35, 2);
    mem.set_s32(kMode35Countdown, 5);
    call(velm_mode35_update);
    const std::vector<std::string> expected = {"boundary 18BDF0 801BD5B8 0",
                                               "call 80042A9C 0",
                                               "call 800300C4 0",
                                               "call 80042B90 0",
                                               "call 80030FA8 0",
                                               "call 800444C0 0",
                                               "boundary 18BDF0 801BD5B8 1"};
    EXPECT_EQ(hooks(), expected);
    EXPECT_EQ(mem.s32(kMode35Countdown), 4);
}

// The character screen.
constexpr std::uint32_t kComputersCopy = 0x801C3528;
constexpr std::uint32_t kTimers = 0x801C3580;
constexpr std::uint32_t kChoices = 0x801C3590;
constexpr std::uint32_t kHumanCount = 0x801C357C;

class CharacterScreen : public ScreenTest {
protected:
    CharacterScreen() { enter_with_argument(36, 2); }
    // The screen's state after its start-up with these players.
    void start(std::int32_t players_choice, const std::vector<std::int32_t>& computers,
               const std::vector<std::int32_t>& characters) {
        mem.set_s32(kPlayersChoice, players_choice);
        for (std::uint32_t i = 0; i < 4; ++i) {
            mem.set_s32(kComputerFlags + 4 * i, computers[i]);
            mem.set_s32(kPlayerCharacters + 4 * i, characters[i]);
        }
        call(velm_mode36_init);
    }
    std::int32_t choice(std::uint32_t i) const { return mem.s32(kChoices + 4 * i); }
    std::int32_t timer(std::uint32_t i) const { return mem.s32(kTimers + 4 * i); }
};

TEST_F(CharacterScreen, TheStartUpCopiesTheFlagsAndGivesHumansTheirStoredCharacters) {
    start(7, {0, 1, 0, 1}, {4, 3, 2, 5});
    EXPECT_EQ(mem.s32(kHumanCount), 1);
    const std::int32_t choices[] = {4, -1, 2, -1};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(choice(i), choices[i]) << i;
        EXPECT_EQ(timer(i), 21) << i;
        EXPECT_EQ(mem.s32(kComputersCopy + 4 * i), i % 2 == 1 ? 1 : 0) << i;
    }
}

TEST_F(CharacterScreen, WithOneHumanTheComputersPickDistinctCharactersWhenItsTimerEndsAndMode37Follows) {
    start(1, {0, 1, 1, 1}, {2, 1, 2, 3});
    press(0, kA);
    call(velm_mode36_update);
    ASSERT_EQ(timer(0), 20);
    release_all();
    int ticks_after_a = 0;
    while (game_mode() == 36 && ticks_after_a < 60) {
        call(velm_mode36_update);
        ++ticks_after_a;
        if (timer(0) == 0 && choice(1) == -1) {
            ADD_FAILURE() << "the computers wait past the human's last tick " << ticks_after_a;
        }
        if (ticks_after_a == 20) {
            std::set<std::int32_t> held;
            for (std::uint32_t i = 0; i < 4; ++i) {
                ASSERT_GE(choice(i), 0) << i;
                ASSERT_LT(choice(i), 6) << i;
                held.insert(choice(i));
            }
            EXPECT_EQ(held.size(), 4u);
            EXPECT_EQ(choice(0), 2);
            EXPECT_EQ(timer(1), 20);
        }
        if (ticks_after_a < 20) {
            EXPECT_EQ(choice(1), -1) << ticks_after_a;
        }
    }
    EXPECT_EQ(ticks_after_a, 41);
    EXPECT_EQ(mode_argument(37), 2);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mem.s32(kPlayerCharacters + 4 * i), choice(i)) << i;
    }
}

struct CharacterMoveCase {
    const char* name;
    std::vector<std::int32_t> choices;  // player 0 moves, the others hold theirs
    std::uint16_t direction;
    std::int32_t after;
};

class CharacterMoves : public CharacterScreen, public ::testing::WithParamInterface<CharacterMoveCase> {};

TEST_P(CharacterMoves, AMoveSkipsHeldCharactersAndAlwaysPlaysTheCursorSound) {
    const CharacterMoveCase& c = GetParam();
    start(4, {0, 0, 0, 0}, c.choices);
    press(0, 0, c.direction);
    call(velm_mode36_update);
    EXPECT_EQ(choice(0), c.after);
    EXPECT_EQ(last_effect(), 225);
}

INSTANTIATE_TEST_SUITE_P(Rows, CharacterMoves,
                         ::testing::Values(CharacterMoveCase{"RightWrapsPastHeld", {5, 0, 3, 4}, kRight, 1},
                                           CharacterMoveCase{"LeftWraps", {0, 1, 2, 3}, kLeft, 5},
                                           CharacterMoveCase{"LeftSkipsHeld", {0, 5, 4, 2}, kLeft, 3},
                                           CharacterMoveCase{"UpToThePartner", {1, 0, 2, 3}, kUp, 4},
                                           CharacterMoveCase{"DownToThePartner", {5, 0, 1, 3}, kDown, 2},
                                           CharacterMoveCase{"PartnerHeldStays", {2, 5, 0, 1}, kUp, 2}),
                         [](const ::testing::TestParamInfo<CharacterMoveCase>& info) { return info.param.name; });

TEST_F(CharacterScreen, BackOutNeedsEveryHumanChoosingAndTwoPressesLeaveOnce) {
    start(2, {0, 0, 1, 1}, {0, 1, 2, 3});
    mem.set_s32(kTimers, 12);  // player 0 confirmed
    press(1, kB);
    call(velm_mode36_update);
    EXPECT_EQ(game_mode(), 36u);
    EXPECT_EQ(last_effect(), kNoEffect);
    mem.set_s32(kTimers, 21);
    press(0, kB);
    press(1, kB);
    call(velm_mode36_update);
    EXPECT_EQ(last_effect(), 228);
    EXPECT_EQ(game_mode(), 35u);
    EXPECT_EQ(mode_argument(35), 3);
    EXPECT_EQ(mem.s32(kMode36Countdown), 1);
}

TEST_F(CharacterScreen, BFromADoneHumanReturnsItToChoosingAlone) {
    start(2, {0, 0, 1, 1}, {0, 1, 2, 3});
    mem.set_s32(kTimers, 0);
    mem.set_s32(kTimers + 4, 0);
    press(0, kB);
    call(velm_mode36_update);
    EXPECT_EQ(timer(0), 21);
    EXPECT_EQ(timer(1), 0);
    EXPECT_EQ(game_mode(), 36u);
}

// The minigame selection screen.
constexpr std::uint32_t kItemCountCopy = 0x801C35A8;
constexpr std::uint32_t kPhase = 0x801C35AC;
constexpr std::uint32_t kConfirmState = 0x801C3640;
constexpr std::uint32_t kChosenNumber = 0x801C3648;
constexpr std::uint32_t kCursor = 0x801C3654;
constexpr std::uint32_t kOptionACopy = 0x801C3658;
constexpr std::uint32_t kOptionBCopy = 0x801C35B0;
constexpr std::uint32_t kYesNo = 0x801C367C;
constexpr std::uint32_t kEntries = 0x801C2568;
constexpr std::uint32_t kDigits = 0x801C3664;

class SelectionScreen : public ScreenTest {
protected:
    SelectionScreen() {
        enter_with_argument(37, 2);
        // Entry n: minigame number 20 + n, price 5 + n, option kind 0 for entries 0 and 6.
        for (std::int16_t n = 0; n < 9; ++n) {
            const std::uint32_t e = kEntries + 12 * static_cast<std::uint32_t>(n);
            mem.set_s16(e + 4, static_cast<std::int16_t>(20 + n));
            mem.set_s16(e + 8, static_cast<std::int16_t>(5 + n));
            mem.set_s16(e + 10, n == 0 || n == 6 ? 0 : 1);
        }
    }
    s0::velm_game_state state() const { return s0::velm_game_state{mem}; }
    void tick(std::uint16_t buttons, std::uint16_t direction = 0) {
        press(0, buttons, direction);
        call(velm_mode37_update);
    }
};

TEST_F(SelectionScreen, APurchaseClearsTheByteLowersTheCountAndStoresThenWritesTheSaveSlot) {
    mem.set_s32(kCursor, 4);
    state().game_byte(4) = 1;
    state().item_count(3) = 20;
    mem.set_s32(kItemCountCopy, 20);
    mem.set_u32(0x801B3698, 2);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        s0::velm_save_slot{mem, s0::save_slot(slot)}.checksum = 0xEE;
    }
    tick(kA);
    EXPECT_EQ(mem.s32(kConfirmState), 1);
    tick(kA);
    EXPECT_EQ(mem.s32(kConfirmState), 2);
    EXPECT_EQ(mem.s32(kYesNo), 0);
    hooks().clear();
    tick(kA);
    EXPECT_EQ(mem.s32(kConfirmState), 0);
    EXPECT_EQ(state().game_byte(4), 0);
    EXPECT_EQ(state().item_count(3), 11);
    EXPECT_EQ(mem.s32(kItemCountCopy), 11);
    EXPECT_EQ(last_effect(), 227);
    std::vector<std::string> calls;
    for (const std::string& h : hooks()) {
        if (h == "call 801B51E4 0" || h == "call 801B51B4 0" || h == "call 80043800 0" || h == "call 80043F1C 0" ||
            h == "call 801B5198 0") {
            calls.push_back(h);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"call 801B51E4 0", "call 801B51B4 0", "call 80043800 0",
                                               "call 80043F1C 0", "call 801B5198 0"}));
    // Only slot 2 was written, with its checksum renewed.
    const auto checksum = [&](std::uint32_t slot) {
        return static_cast<std::uint8_t>(s0::velm_save_slot{mem, s0::save_slot(slot)}.checksum);
    };
    EXPECT_NE(checksum(2), 0xEE);
    EXPECT_EQ(checksum(0), 0xEE);
    EXPECT_EQ(checksum(1), 0xEE);
    // The bought entry now opens its options.
    tick(kA);
    EXPECT_EQ(mem.s32(kPhase), 1);
    EXPECT_EQ(mem.s32(kChosenNumber), 24);
}

TEST_F(SelectionScreen, TooFewItemsRefuseThePurchaseWithTheBackSound) {
    mem.set_s32(kCursor, 3);
    state().game_byte(3) = 1;
    state().item_count(3) = 7;
    mem.set_s32(kItemCountCopy, 7);
    tick(kA);
    ASSERT_EQ(mem.s32(kConfirmState), 1);
    clear_effect();
    tick(kA);
    EXPECT_EQ(mem.s32(kConfirmState), 0);
    EXPECT_EQ(last_effect(), 228);
    EXPECT_EQ(state().game_byte(3), 1);
    EXPECT_EQ(state().item_count(3), 7);
}

TEST_F(SelectionScreen, TheCursorWrapsAndEachMovePlaysTheCursorSound) {
    mem.set_s32(kCursor, 0);
    tick(0, kLeft);
    EXPECT_EQ(mem.s32(kCursor), 8);
    EXPECT_EQ(last_effect(), 225);
    release_all();
    tick(0);  // the d-pad repeat waits before it repeats
    clear_effect();
    tick(0, kRight);
    EXPECT_EQ(mem.s32(kCursor), 0);
    EXPECT_EQ(last_effect(), 225);
}

struct OptionsCase {
    std::int32_t cursor;
    std::uint16_t direction;
    std::int32_t option_a;
    std::int32_t option_b;
};

TEST_F(SelectionScreen, TheOptionsScreenSetsItsOptionsByEntryAndBGoesBack) {
    const OptionsCase cases[] = {{0, kRight, 2, 0}, {0, kLeft, 3, 0},  {6, kRight, 1, 0}, {6, kLeft, 0, 0},
                                 {6, kDown, 9, 1},  {3, kRight, 9, 0}, {3, kDown, 9, 1}};
    for (const OptionsCase& c : cases) {
        mem.set_s32(kPhase, 1);
        mem.set_s32(kCursor, c.cursor);
        mem.set_s32(kOptionACopy, 9);
        mem.set_s32(kOptionBCopy, 0);
        release_all();
        tick(0);
        tick(0);
        tick(0);
        tick(0);
        tick(0, c.direction);
        EXPECT_EQ(mem.s32(kOptionACopy), c.option_a) << c.cursor << " " << c.direction;
        EXPECT_EQ(mem.s32(kOptionBCopy), c.option_b) << c.cursor << " " << c.direction;
    }
    mem.set_s32(kConfirmState, 0);
    tick(kB);
    EXPECT_EQ(mem.s32(kPhase), 0);
}

TEST_F(SelectionScreen, StartingStoresTheChoiceWithTheOptionRulesOfNumbersTwoAndSix) {
    struct StartCase {
        std::int32_t number;
        std::int32_t option_a;
    };
    for (const StartCase c : {StartCase{2, 1}, StartCase{5, 3}}) {
        enter_with_argument(37, 2);
        mem.set_s32(kPhase, 1);
        mem.set_s32(kCursor, 1);
        mem.set_s32(kChosenNumber, c.number);
        mem.set_s32(kOptionACopy, 3);
        mem.set_s32(kOptionBCopy, 1);
        tick(kStart);
        EXPECT_EQ(mem.s32(kMinigameNumber), c.number);
        EXPECT_EQ(mem.s32(kOptionA), c.option_a);
        EXPECT_EQ(mem.s32(kOptionB), 1);
        EXPECT_EQ(last_effect(), 227);
        // Between the two starts: the leave's countdown and fade are over.
        mem.set_s32(kMode37Countdown, 0);
        mem.set_s8(s0::fade::kMode, s0::fade::kCleared);
    }
    mem.set_s32(kChosenNumber, 6);
    call(velm_mode37_store_choice);
    EXPECT_TRUE(mem.s32(kOptionA) == 0 || mem.s32(kOptionA) == 1);
}

TEST_F(SelectionScreen, TheStartUpPutsTheCursorOnTheEntryOfTheStoredNumber) {
    struct CursorCase {
        std::int32_t number;
        std::int32_t option_a;
        std::int32_t cursor;
    };
    const CursorCase cases[] = {{0, 3, 0}, {0, 2, 0}, {0, 1, 6},  {1, 0, 2},  {2, 0, 4},  {6, 0, 3},
                                {7, 0, 5}, {8, 0, 1}, {11, 0, 7}, {13, 0, 8}, {5, 0, 77}, {14, 0, 77}};
    for (const CursorCase& c : cases) {
        mem.set_s32(kCursor, 77);
        mem.set_s32(kMinigameNumber, c.number);
        mem.set_s32(kOptionA, c.option_a);
        call(velm_s20_mini_801BF168);
        EXPECT_EQ(mem.s32(kCursor), c.cursor) << c.number << " " << c.option_a;
    }
}

TEST_F(SelectionScreen, ThePulsesRunTheirCyclesAndFreezeWhileLeaving) {
    call(velm_s20_mini_801BF168);
    std::vector<std::int32_t> bob, glow, flash;
    for (int k = 0; k < 24; ++k) {
        tick(0);
        bob.push_back(mem.s32(0x801C3650));
        glow.push_back(mem.s32(0x801C3670));
        flash.push_back(mem.s32(0x801C3674));
    }
    EXPECT_EQ(std::vector<std::int32_t>(bob.begin(), bob.begin() + 12),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(glow.begin(), glow.begin() + 12),
              (std::vector<std::int32_t>{235, 215, 195, 175, 155, 135, 115, 95, 80, 100, 120, 140}));
    EXPECT_EQ(std::vector<std::int32_t>(flash.begin(), flash.begin() + 18),
              (std::vector<std::int32_t>{215, 175, 135, 95, 80, 120, 160, 200, 240, 255, 255, 255, 255, 255, 255, 255,
                                         215, 175}));
    mem.set_s32(kMode37Countdown, 5);
    tick(0);
    EXPECT_EQ(mem.s32(0x801C3650), bob.back());
    EXPECT_EQ(mem.s32(kMode37Countdown), 4);
}

TEST_F(SelectionScreen, ATimeBecomesMinutesSecondsAndTenthsAndTheResetShowsFiveMinutes) {
    call(velm_mode37_digits_reset);
    EXPECT_EQ(ram.read_bytes(kDigits, 12), (std::vector<std::uint8_t>{0, 5, 0, 10, 0, 0, 0, 0, 0, 10, 0, 0}));
    call(velm_mode37_time_to_digits, {1234});
    const std::int16_t expected[] = {1, 10, 0, 1, 10, 7};
    for (std::uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(mem.s16(kDigits + 2 * k), expected[k]) << k;
    }
}

TEST_F(SelectionScreen, TheCallListsAppendACallOfTheirDisplayList) {
    call(velm_mode37_call_list_a);
    call(velm_mode37_call_list_b);
    EXPECT_EQ(display_list(), (section20_test::Words{0xDE000000, 0x801C25D8, 0xDE000000, 0x801C2638}));
}

}  // namespace selection_screens_test
