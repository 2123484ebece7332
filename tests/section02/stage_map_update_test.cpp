// The stage map's tick: the save and quit prompts, the walker and the view through a move (the
// fractions come from the section's data; the sums are exact in single precision), the arrow's
// pulse, and the message scene's return to the map.
#include "game/section02/stage_map_update.h"

#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section01/message_window.h"
#include "game/section02/stage_map.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/save_screen.h"

#include <gtest/gtest.h>

namespace stage_map_update_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::MenuScreenTest;

class StageMapTickTest : public MenuScreenTest {
protected:
    StageMapTickTest() {
        stand_ins({game::section01::fn::velm_event_flag_test, game::section01::fn::velm_message_update});
        stand_in(game::section01::fn::velm_message_is_open,
                 [](std::uint8_t*, guest_context* c) { guest_return(c, 0); });
        for (std::int32_t n = 0; n < 24; ++n) {
            const velm_map_point point{mem, n};
            point.area = 100 + n;
            point.view = n;
            point.walker_x = static_cast<std::int16_t>(10 * n);
            point.walker_y = static_cast<std::int16_t>(20 + 41 * n);
            mem.set_s16(kMapViews + 4 * static_cast<std::uint32_t>(n), static_cast<std::int16_t>(100 * n));
            mem.set_s16(kMapViews + 4 * static_cast<std::uint32_t>(n) + 2, static_cast<std::int16_t>(-8 * n));
        }
        for (std::uint32_t k = 1; k <= 3; ++k) {
            mem.set_f32(kMapWalkerFractionsAcross + 4 * k, 0.25f * static_cast<float>(k));
        }
        for (std::uint32_t k = 1; k <= 7; ++k) {
            mem.set_f32(kMapScrollFractions + 4 * k, 0.125f * static_cast<float>(8 - k));
        }
        enter_with_argument(30, 3);
        fade_finished();
    }
    void tick(std::uint16_t buttons = 0, std::uint16_t dpad = 0) {
        press(buttons);
        press_dpad(dpad);
        call(velm_s2_menu_801BB52C);
        press(0);
        press_dpad(0);
    }
    std::int32_t state() const { return mem.s32(kMapState); }
};

TEST_F(StageMapTickTest, SavingFromTheLPromptWritesTheSlotAndReturnsToTheMap) {
    s0::velm_game_state{mem}.save_slot = 1;
    s0::velm_game_state{mem}.flag_word(0) = 0x12345678;
    tick(osemu::kContButtonL);
    EXPECT_EQ(state(), kMapSavePromptL);
    tick(0, osemu::kContButtonRight);
    EXPECT_EQ(mem.s32(kMapSaveChoice), 1);
    EXPECT_EQ(last_effect(), 225);
    tick(0, osemu::kContButtonLeft);
    tick(osemu::kContButtonA);
    EXPECT_EQ(state(), kMapWalking);
    EXPECT_EQ(last_effect(), 226);
    EXPECT_NE(ram.read_bytes(s0::save_slot(1), 512), std::vector<std::uint8_t>(512, 0)) << "the game was stored";
}

TEST_F(StageMapTickTest, TheBPromptLeadsToTheQuitPromptAndOnToTheFileScreen) {
    tick(osemu::kContButtonB);
    EXPECT_EQ(state(), kMapSavePromptB);
    tick(osemu::kContButtonA);
    EXPECT_EQ(state(), kMapQuitPrompt);
    EXPECT_EQ(mem.s32(kMapQuitChoice), 1) << "the quit prompt opens on no";
    tick(0, osemu::kContButtonLeft);
    tick(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 32u);
    EXPECT_EQ(mode_argument(32), 2);
}

TEST_F(StageMapTickTest, NoInTheGatesPromptEntersWithoutSavingAndInTheLPromptReturns) {
    mem.set_s32(kMapState, kMapSavePromptGate);
    mem.set_s32(kMapSaveChoice, 1);
    mem.set_s32(kCurrentMapPoint, 6);
    tick(osemu::kContButtonA);
    EXPECT_EQ(game_mode(), 1u);
    EXPECT_EQ(s0::velm_game_state{mem}.current_area_number, 106);
    EXPECT_EQ(ram.read_bytes(s0::save_slot(0), 512), std::vector<std::uint8_t>(512, 0)) << "nothing saved";
}

TEST_F(StageMapTickTest, ACrossViewMoveWalksOnTicks12To10AndScrollsOnTicks7To1) {
    mem.set_s32(kMapPreviousPoint, 1);
    mem.set_s32(kCurrentMapPoint, 2);
    mem.set_s32(kMapMoveCounter, 13);  // the state step counts it down first
    std::vector<std::int32_t> walker;
    std::vector<std::int32_t> view;
    for (int t = 0; t < 13; ++t) {
        tick();
        walker.push_back(mem.s32(kMapWalkerY));
        view.push_back(mem.s32(kMapViewX));
    }
    // From y 61 to 102: 61 + 41 x 0.75, x 0.5, x 0.25, then standing on the point.
    EXPECT_EQ(walker, (std::vector<std::int32_t>{91, 81, 71, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102}));
    // From view x 100 to 200: the previous view while the walker moves, then 100 x 1/8 ... 7/8.
    EXPECT_EQ(view, (std::vector<std::int32_t>{100, 100, 100, 100, 100, 112, 125, 137, 150, 162, 175, 187, 200}));
}

// The fixture's points 3 and 4 name views past the three the table holds (a patched point table):
// the move ends on the first view's corner, not on the words after the table.
TEST_F(StageMapTickTest, APointWhoseViewIsPastTheTableShowsTheFirstView) {
    mem.set_s16(kMapViews, 40);
    mem.set_s16(kMapViews + 2, -16);
    mem.set_s32(kMapPreviousPoint, 3);
    mem.set_s32(kCurrentMapPoint, 4);
    mem.set_s32(kMapMoveCounter, 13);
    for (int t = 0; t < 13; ++t) {
        tick();
    }
    EXPECT_EQ(mem.s32(kMapViewX), 40);
    EXPECT_EQ(mem.s32(kMapViewY), -16);
}

TEST_F(StageMapTickTest, TheArrowPulsesWithAPeriodOfFourteenTicksOnlyOnTheMap) {
    std::vector<std::int32_t> pulse;
    for (int t = 0; t < 16; ++t) {
        tick();
        pulse.push_back(mem.s32(kMapArrowPulse));
    }
    EXPECT_EQ(pulse, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, -1, 0, 1, 2}));
    mem.set_s32(kMapState, kMapInfo);
    tick();
    EXPECT_EQ(mem.s32(kMapArrowPulse), 2);
    tick(osemu::kContButtonA);
    EXPECT_EQ(state(), kMapWalking) << "A closes the info panel";
}

TEST_F(StageMapTickTest, TheMessageSceneReturnsToTheMapOnceTheMessageIsClosed) {
    mem.set_s32(kMapState, kMapMessage);
    tick();
    EXPECT_EQ(state(), kMapWalking);
}

}  // namespace stage_map_update_test
