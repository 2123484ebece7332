// The debug menu: its entry, the cursor rule of every page, the page actions with B and A in one
// frame, the rows that must not start modes 92 to 96, the settings' limits, and the leave that
// stops the music at once and loads the next mode one update later.
#include "game/section49/debug_menu.h"

#include "game/section00/camera.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section49/debug_menu_pages.h"
#include "osemu/os_records.h"
#include "test_overlay_fixture.h"

#include <gtest/gtest.h>

namespace debug_menu_test {

using namespace game::section49;
namespace s0 = game::section00;
using section49_test::Events;

constexpr std::uint32_t kMainCursor = s0::velm_game_state::kAddress + 0xAC;
constexpr std::uint32_t kNoMode = 77;

class DebugMenuTest : public section49_test::TestOverlayTest {
protected:
    DebugMenuTest() { mem.set_u32(s0::kGameMode, kNoMode); }

    // One input call of the page the menu shows, with these buttons newly pressed and repeating.
    void input(std::uint16_t pressed, std::uint16_t repeated = 0) {
        press(pressed);
        repeat(repeated);
        call(velm_s49_remaining_801B4F50, {0});
    }
    void show(std::int32_t page, std::uint32_t cursor_word, std::int32_t cursor) const {
        mem.set_s32(kMenuPage, page);
        mem.set_s32(cursor_word, cursor);
    }
    std::int32_t page() const { return mem.s32(kMenuPage); }
};

TEST_F(DebugMenuTest, TheEntrySetsUpTheMenuAndAsksForItsMusic) {
    const s0::velm_game_state state{mem};
    state.minigame_level(2) = 4;
    state.minigame_switch(3) = 1;
    state.minigame_rank = 2;
    mem.set_s32(kMainCursor, 6);
    call(velm_debug_menu_entry);
    EXPECT_EQ(slot_entry(0), fn::velm_debug_menu_update);
    EXPECT_EQ(slot_entry(1), fn::velm_debug_menu_draw);
    EXPECT_EQ(static_cast<float>(s0::velm_camera{mem, kCamera0}.distance), 450.0f);
    EXPECT_EQ(mem.s32(kMainRowValue), 1);
    EXPECT_EQ(mem.s32(kMainCursor), 6) << "the main cursor survives leaving the menu";
    EXPECT_EQ(mem.s32(kMinigameLevels + 8), 4) << "page 3 starts from the game state's values";
    EXPECT_EQ(mem.s32(kMinigameSwitches + 12), 1);
    EXPECT_EQ(mem.s32(kMinigameRank), 2);
    EXPECT_EQ(s0::velm_object_record(mem, s0::objects::record(0)).state, 1) << "the backdrop is live";
    EXPECT_EQ(mem.u32(s0::kSceneMemoryTop), kSceneBumpStart);
    EXPECT_EQ(mem.u32(s0::kHeapSize), kFramebuffer - kSceneBumpStart);
    EXPECT_EQ(events(), (Events{"clear", "music 4"}));
}

struct CursorCase {
    std::int32_t page;
    std::uint32_t cursor;
    std::int32_t from;
    std::uint16_t repeated;
    std::int32_t to;
};

TEST_F(DebugMenuTest, EachPagesCursorWrapsAtItsRowCountAndUpWinsOverDown) {
    const CursorCase cases[] = {
        {kPageMain, kMainCursor, 0, osemu::kContButtonUp, 9},
        {kPageMain, kMainCursor, 9, osemu::kContButtonDown, 0},
        {kPageMain, kMainCursor, 4, osemu::kContButtonUp | osemu::kContButtonDown, 3},
        {kPageTestModes, kPage1Cursor, 0, osemu::kContButtonUp, 9},
        {kPageSettings, kPage2Cursor, 9, osemu::kContButtonDown, 0},
        {kPageMinigames, kPage3Cursor, 0, osemu::kContButtonUp, 10},
        {kPageMinigames, kPage3Cursor, 10, osemu::kContButtonDown, 0},
        {kPageSoundTest, kPage4Cursor, 0, osemu::kContButtonUp, 3},
        {kPageSoundTest, kPage4Cursor, 3, osemu::kContButtonDown, 0},
        {kPageMenuModes, kPage5Cursor, 9, osemu::kContButtonDown, 0},
        {kPageMenuModes, kPage5Cursor, 5, 0, 5},
    };
    for (const CursorCase& c : cases) {
        show(c.page, c.cursor, c.from);
        input(0, c.repeated);
        EXPECT_EQ(mem.s32(c.cursor), c.to) << "page " << c.page << " from " << c.from;
    }
}

struct StartCase {
    std::int32_t page;
    std::uint32_t cursor;
    std::int32_t row;
    std::uint32_t mode;
    std::uint8_t argument;
};

TEST_F(DebugMenuTest, BAndAInOneFrameReturnToTheMainPageAndStillStartTheMode) {
    const StartCase cases[] = {
        {kPageSettings, kPage2Cursor, 9, 20, 1},  {kPageSettings, kPage2Cursor, 0, 1, 3},
        {kPageMinigames, kPage3Cursor, 0, 2, 1},  {kPageMenuModes, kPage5Cursor, 1, 34, 1},
        {kPageMenuModes, kPage5Cursor, 8, 38, 1},
    };
    for (const StartCase& c : cases) {
        mem.set_u32(s0::kGameMode, kNoMode);
        mem.set_s32(kMenuLeaveCounter, 0);
        show(c.page, c.cursor, c.row);
        input(osemu::kContButtonA | osemu::kContButtonB);
        EXPECT_EQ(page(), kPageMain) << "page " << c.page << " row " << c.row;
        EXPECT_EQ(game_mode(), c.mode) << "page " << c.page << " row " << c.row;
        EXPECT_EQ(mode_argument(c.mode), c.argument) << "page " << c.page << " row " << c.row;
        EXPECT_EQ(mem.s32(kMenuLeaveCounter), 1) << "page " << c.page << " row " << c.row;
    }
}

TEST_F(DebugMenuTest, TheRowsOfModes92To96ShowButStartNothingSinceNoSectionHoldsTheirEntries) {
    for (std::int32_t row = 0; row < 10; ++row) {
        show(kPageTestModes, kPage1Cursor, row);
        input(osemu::kContButtonA);
        EXPECT_EQ(game_mode(), kNoMode) << row;
        EXPECT_EQ(mem.s32(kMenuLeaveCounter), 0) << row;
        EXPECT_EQ(page(), kPageTestModes) << row;
    }
    input(osemu::kContButtonA | osemu::kContButtonB);
    EXPECT_EQ(page(), kPageMain) << "B still returns";
    EXPECT_EQ(game_mode(), kNoMode);
}

struct MainRowCase {
    std::int32_t row;
    std::int32_t opens_page;
    std::uint32_t mode;  // kNoMode where the row starts none
};

TEST_F(DebugMenuTest, TheMainPagesRowsOpenPagesOrStartModesWithAAndIgnoreB) {
    const MainRowCase cases[] = {
        {0, kPageMain, 34},           {2, kPageSettings, kNoMode},  {3, kPageMinigames, kNoMode},
        {4, kPageMenuModes, kNoMode}, {5, kPageSoundTest, kNoMode}, {6, kPageMain, kNoMode},
        {7, kPageMain, 80},           {8, kPageMain, 91},           {9, kPageTestModes, kNoMode},
    };
    for (const MainRowCase& c : cases) {
        mem.set_u32(s0::kGameMode, kNoMode);
        show(kPageMain, kMainCursor, c.row);
        input(osemu::kContButtonB);
        EXPECT_EQ(page(), kPageMain) << "B alone does nothing on row " << c.row;
        input(osemu::kContButtonA);
        EXPECT_EQ(page(), c.opens_page) << c.row;
        EXPECT_EQ(game_mode(), c.mode) << c.row;
    }
}

TEST_F(DebugMenuTest, RowOnesStageStaysWithinOneToNineAndAStartsTheStageMapAtIt) {
    struct Case {
        std::int32_t from;
        std::uint16_t repeated;
        std::int32_t to;
    };
    for (const Case c : {Case{1, osemu::kContButtonLeft, 1}, Case{1, osemu::kContButtonRight, 2},
                         Case{9, osemu::kContButtonRight, 9}, Case{5, osemu::kContButtonLeft, 4}}) {
        show(kPageMain, kMainCursor, 1);
        mem.set_s32(kMainRowValue, c.from);
        input(0, c.repeated);
        EXPECT_EQ(mem.s32(kMainRowValue), c.to) << c.from;
    }
    mem.set_s32(kMainRowValue, 7);
    input(osemu::kContButtonA, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kMainRowValue), 7) << "A acts instead of right";
    EXPECT_EQ(game_mode(), 30u);
    EXPECT_EQ(mode_argument(30), 2);
    EXPECT_EQ(s0::velm_game_state{mem}.byte_3763, 7);
}

TEST_F(DebugMenuTest, TheSettingsPageKeepsItsValuesInRangeAndSwitchesOfTwoOrMoreOnlyFall) {
    const s0::velm_game_state state{mem};
    struct Case {
        std::int32_t row;
        std::uint16_t repeated;
        std::int32_t from;
        std::int32_t to;
    };
    const auto value = [&](std::int32_t row) -> std::int32_t {
        switch (row) {
            case 0:
                return state.current_area_number;
            case 2:
                return state.debug_start_point;
            case 3:
                return state.current_character;
            case 4:
                return state.health_lock;
            default:
                return state.game_byte_15;
        }
    };
    const auto set = [&](std::int32_t row, std::int32_t v) {
        switch (row) {
            case 0:
                state.current_area_number = static_cast<std::int16_t>(v);
                break;
            case 2:
                state.debug_start_point = v;
                break;
            case 3:
                state.current_character = static_cast<std::uint8_t>(v);
                break;
            case 4:
                state.health_lock = static_cast<std::uint8_t>(v);
                break;
            default:
                state.game_byte_15 = static_cast<std::uint8_t>(v);
                break;
        }
    };
    const Case cases[] = {
        {0, osemu::kContButtonRight, 380, 380}, {0, osemu::kContButtonRight, 379, 380},
        {0, osemu::kContButtonLeft, 0, 0},      {2, osemu::kContButtonRight, 80, 80},
        {2, osemu::kContButtonLeft, 1, 0},      {3, osemu::kContButtonRight, 5, 5},
        {3, osemu::kContButtonLeft, 0, 0},      {4, osemu::kContButtonRight, 0, 1},
        {4, osemu::kContButtonRight, 2, 2},     {4, osemu::kContButtonLeft, 2, 1},
        {6, osemu::kContButtonRight, 3, 3},     {6, osemu::kContButtonLeft, 1, 0},
    };
    for (const Case& c : cases) {
        set(c.row, c.from);
        show(kPageSettings, kPage2Cursor, c.row);
        input(0, c.repeated);
        EXPECT_EQ(value(c.row), c.to) << "row " << c.row << " from " << c.from;
    }
}

TEST_F(DebugMenuTest, StartingTheWorldClearsTheContinueAndDemoBytesAndTakesTheStartPoint) {
    const s0::velm_game_state state{mem};
    state.continue_game = 1;
    state.demo = 1;
    state.debug_start_point = 0x123;
    show(kPageSettings, kPage2Cursor, 0);
    input(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(mode_argument(1), 3);
    EXPECT_EQ(state.continue_game, 0);
    EXPECT_EQ(state.demo, 0);
    EXPECT_EQ(state.camera_set_up, 0x23) << "the low byte";
}

TEST_F(DebugMenuTest, AMinigameChoiceWithoutAModeCopiesTheSettingsAndStaysOnThePage) {
    const s0::velm_game_state state{mem};
    for (std::uint32_t k = 0; k < 4; ++k) {
        mem.set_s32(kMinigameLevels + 4 * k, static_cast<std::int32_t>(k + 1));
        mem.set_s32(kMinigameSwitches + 4 * k, static_cast<std::int32_t>(k & 1));
    }
    mem.set_s32(kMinigameFlag, 1);
    mem.set_s32(kMinigameRank, 3);
    struct Case {
        std::int32_t choice;
        std::uint32_t mode;
    };
    for (const Case c : {Case{4, kNoMode}, Case{13, kNoMode}, Case{11, 10}, Case{6, 6}}) {
        mem.set_u32(s0::kGameMode, kNoMode);
        state.minigame_rank = 0;
        show(kPageMinigames, kPage3Cursor, 0);
        mem.set_s32(kMinigameChoice, c.choice);
        input(osemu::kContButtonA);
        EXPECT_EQ(game_mode(), c.mode) << c.choice;
        EXPECT_EQ(page(), kPageMinigames) << c.choice;
        EXPECT_EQ(state.minigame_rank, 3) << c.choice;
        EXPECT_EQ((std::vector<std::int32_t>{state.minigame_level(0), state.minigame_level(3), state.minigame_switch(1),
                                             state.minigame_switch(2), state.minigame_flag}),
                  (std::vector<std::int32_t>{1, 4, 1, 0, 1}))
            << c.choice;
    }
    mem.set_s32(kMinigameChoice, 13);
    input(0, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kMinigameChoice), 13) << "the choice stops at 13";
}

// Right on each of page 3's rows 1 to 10 changes that row's setting and no other.
TEST_F(DebugMenuTest, EachMinigameRowChangesItsOwnSetting) {
    const std::uint32_t settings[] = {
        kMinigameLevels,       kMinigameLevels + 4,   kMinigameLevels + 8,    kMinigameLevels + 12, kMinigameSwitches,
        kMinigameSwitches + 4, kMinigameSwitches + 8, kMinigameSwitches + 12, kMinigameFlag,        kMinigameRank};
    for (std::int32_t row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        for (const std::uint32_t setting : settings) {
            mem.set_s32(setting, 0);
        }
        show(kPageMinigames, kPage3Cursor, row);
        input(0, osemu::kContButtonRight);
        for (std::int32_t other = 1; other <= 10; ++other) {
            EXPECT_EQ(mem.s32(settings[other - 1]), other == row ? 1 : 0) << "setting of row " << other;
        }
    }
}

TEST_F(DebugMenuTest, LeavingStopsTheMusicAtOnceAndLoadsTheNextModeOneUpdateLater) {
    call(velm_debug_menu_entry);
    mem.set_s32(kMainCursor, 7);
    events().clear();
    press(osemu::kContButtonA);
    call(velm_debug_menu_update);
    EXPECT_EQ(game_mode(), 80u);
    EXPECT_EQ(events(), (Events{"clear"})) << "the music stops in the same update";
    EXPECT_EQ(slot_entry(0), fn::velm_debug_menu_update) << "the menu still runs this frame";
    press(0);
    call(velm_debug_menu_update);
    EXPECT_EQ(slot_entry(0), kModeDispatcher);
    EXPECT_EQ(s0::process_slots(mem)[1].state, s0::kProcessFree) << "the draw process is cleared";
}

}  // namespace debug_menu_test
