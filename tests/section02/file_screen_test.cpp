// The file screen on scripted pad input: the top menu, a new file from its option to its start,
// the copy and the erase with their refusals and confirmations, the leave by mode argument and
// the counters that run every tick.
#include "game/section02/file_screen.h"

#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section01/game_state.h"
#include "game/section02/addresses.h"
#include "game/section02/file_screen_drawing.h"
#include "menu_screen_fixture.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

namespace file_screen_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;
using section02_test::Words;

class FileScreenTest : public MenuScreenTest {
protected:
    FileScreenTest() {
        mem.set_s32(kFileAssetList, -1);
        enter_with_argument(32, 2);
        stand_in(game::section01::fn::velm_event_flag_test,
                 [](std::uint8_t*, guest_context* c) { guest_return(c, story_flag_9() ? 1 : 0); });
        story_flag_9() = false;
    }
    static bool& story_flag_9() {
        static bool set = false;
        return set;
    }
    // Slot n's image holds a game: its bytes from 0x09 on distinct per slot.
    void plant_game(std::uint32_t n) const {
        for (std::uint32_t i = 0x09; i < 0x1F8; ++i) {
            mem.set_u8(s0::save_slot(n) + i, static_cast<std::uint8_t>(i * 7 + n * 31));
        }
        const s0::velm_save_slot slot{mem, s0::save_slot(n)};
        slot.in_use = 1;
        slot.byte9 = 2;
        slot.progress_index = 0;
        slot.play_time = 1200 * (10 + n) + 1199;
    }
    void init() {
        call(velm_file_screen_init);
        fade_finished();
        events().clear();
    }
    // One tick with this input; none of the others.
    void tick(std::uint16_t buttons, std::uint16_t dpad = 0) {
        press(buttons);
        press_dpad(dpad);
        call(velm_s2_menu_801BFAA4);
        press(0);
        press_dpad(0);
    }
    void a() { tick(osemu::kContButtonA); }
    void b() { tick(osemu::kContButtonB); }
    void right() { tick(0, osemu::kContButtonRight); }
    void left() { tick(0, osemu::kContButtonLeft); }
    std::int32_t state() const { return mem.s32(kFileState); }
    std::int32_t word(std::uint32_t address) const { return mem.s32(address); }
    std::int32_t summary(std::uint32_t array, std::uint32_t slot) const { return mem.s32(file_summary(array, slot)); }
    // A slot image from its in-use byte on: the write of a slot sets its header's checksum.
    std::vector<std::uint8_t> image(std::uint32_t n) const { return ram.read_bytes(s0::save_slot(n) + 8, 512 - 8); }
    std::uint8_t in_use(std::uint32_t n) const { return s0::velm_save_slot{mem, s0::save_slot(n)}.in_use; }
};

TEST_F(FileScreenTest, TheInitReadsTheCardsAndOpensOnTheTopMenu) {
    plant_game(1);
    call(velm_file_screen_init);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingIn);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 0);
    EXPECT_EQ(slot(0).entry, fn::velm_s2_menu_801BFAA4);
    EXPECT_EQ(slot(1).entry, fn::velm_file_screen_draw);
    EXPECT_EQ(state(), kFileTop);
    EXPECT_EQ(word(kFileOpenCounter), 3);
    EXPECT_EQ(
        (Words{static_cast<std::uint32_t>(summary(kFileInUse, 0)), static_cast<std::uint32_t>(summary(kFileInUse, 1)),
               static_cast<std::uint32_t>(summary(kFileInUse, 2))}),
        (Words{0, 1, 0}));
    EXPECT_EQ(summary(kFileMinutes, 1), 11) << "23,999 ticks are 11 whole minutes";
    EXPECT_EQ(summary(kFileByte9, 1), 2);
    EXPECT_EQ(in_use(0), 0) << "an empty slot gets a fresh game in its image, but stays empty";
    EXPECT_EQ(events(), (Events{"music 19"}));
}

TEST_F(FileScreenTest, TheDemonstrationShowsItsOwnCardsWhateverTheSlotsHold) {
    plant_game(2);
    enter_with_argument(32, 1);
    init();
    EXPECT_EQ(
        (Words{
            static_cast<std::uint32_t>(summary(kFileInUse, 0)), static_cast<std::uint32_t>(summary(kFileProgress, 0)),
            static_cast<std::uint32_t>(summary(kFileMinutes, 0)),
            static_cast<std::uint32_t>(summary(kFileZeroCount, 0)), static_cast<std::uint32_t>(summary(kFileByte9, 0)),
            static_cast<std::uint32_t>(summary(kFileOption, 1)), static_cast<std::uint32_t>(summary(kFileInUse, 2))}),
        (Words{1, 1, 2, 3, 4, 1, 0}));
    EXPECT_EQ(in_use(2), 1) << "the slot images keep what they held";
    b();
    EXPECT_EQ(game_mode(), 90u);
    EXPECT_EQ(mode_argument(90), 1);
}

TEST_F(FileScreenTest, TheTopCursorWrapsAndAOpensItsEntryOnTheFirstSlot) {
    init();
    left();
    EXPECT_EQ(word(kFileTopCursor), 2);
    EXPECT_EQ(last_effect(), 225);
    right();
    right();
    EXPECT_EQ(word(kFileTopCursor), 1);
    mem.set_s32(kFileSlotCursor, 2);
    a();
    EXPECT_EQ(state(), kFileCopyFrom);
    EXPECT_EQ(word(kFileSlotCursor), 0);
    EXPECT_EQ(word(kFileContentDelay), 12);
    EXPECT_EQ(word(kFileOpenCounter), 1) << "reset to 0, then the tick's step";
    EXPECT_EQ(last_effect(), 226);
    b();
    EXPECT_EQ(state(), kFileTop);
    EXPECT_EQ(last_effect(), 228);
}

TEST_F(FileScreenTest, TheSlotCursorWrapsBothWays) {
    init();
    a();  // play: the slot cursor on slot 0
    std::vector<std::int32_t> slots;
    for (const bool to_right : {true, true, true, false, false, false}) {
        to_right ? right() : left();
        slots.push_back(word(kFileSlotCursor));
    }
    EXPECT_EQ(slots, (std::vector<std::int32_t>{1, 2, 0, 2, 1, 0}));
}

TEST_F(FileScreenTest, ANewFileGoesThroughItsOptionAndStartsOnTheStageMap) {
    plant_game(0);
    init();
    a();  // play
    right();
    EXPECT_EQ(word(kFileSlotCursor), 1);
    a();
    EXPECT_EQ(state(), kFileNewOption);
    EXPECT_EQ(word(kFileNewFile), 1);
    EXPECT_EQ((Words{static_cast<std::uint32_t>(summary(kFileInUse, 1)),
                     static_cast<std::uint32_t>(summary(kFileZeroCount, 1)),
                     static_cast<std::uint32_t>(summary(kFileByte9, 1))}),
              (Words{1, 5, 1}))
        << "the card shows the new file";
    right();
    EXPECT_EQ(word(kFileChoice), 1);
    EXPECT_EQ(summary(kFileOption, 1), 1) << "the choice is the new file's option";
    right();
    EXPECT_EQ(word(kFileChoice), 1) << "already right";
    EXPECT_EQ(last_effect(), 225) << "the cursor sound plays all the same";
    a();
    EXPECT_EQ(state(), kFileStart);
    EXPECT_EQ(word(kFileChoice), 0);
    b();
    EXPECT_EQ(state(), kFileNewOption);
    EXPECT_EQ(word(kFileChoice), 1) << "restored from the option";
    b();
    EXPECT_EQ(state(), kFilePlay);
    EXPECT_EQ(summary(kFileInUse, 1), 0) << "the card is cleared";
    EXPECT_EQ(in_use(1), 0) << "nothing was written";
    a();
    a();
    EXPECT_EQ(state(), kFileStart);
    a();
    EXPECT_EQ(in_use(1), 1) << "the new file was created";
    EXPECT_EQ(s0::velm_game_state{mem}.save_slot, 1u);
    EXPECT_EQ(game_mode(), 30u);
    EXPECT_EQ(mode_argument(30), 2);
    EXPECT_EQ(s0::velm_game_state{mem}.byte_3763, 0);
    EXPECT_EQ(word(kFilePointerCountdown), 24);
    EXPECT_EQ(word(kFileLeaveCountdown), 16);
    EXPECT_EQ(fade_mode(), s0::fade::kFadingOut);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    EXPECT_EQ(last_effect(), 227);
    const std::int32_t frozen = state();
    a();
    b();
    EXPECT_EQ(state(), frozen) << "the leave freezes the screen";
}

struct LeaveCase {
    std::uint8_t argument;
    std::uint32_t choice;
    bool story_flag;
    std::uint32_t mode;
    std::uint8_t mode_argument;
    std::uint8_t fade_colour;
};

class FileLeave : public FileScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(FileLeave, TheModeArgumentAndTheChoiceChooseTheNextMode) {
    const LeaveCase& c = GetParam();
    init();
    enter_with_argument(32, c.argument);
    story_flag_9() = c.story_flag;
    call(velm_file_screen_leave, {c.choice});
    EXPECT_EQ(game_mode(), c.mode);
    EXPECT_EQ(mode_argument(c.mode), c.mode_argument);
    EXPECT_EQ(mem.u8(s0::fade::kRed), c.fade_colour);
    EXPECT_EQ(word(kFileLeaveCountdown), 16);
}

INSTANTIATE_TEST_SUITE_P(Choices, FileLeave,
                         ::testing::Values(LeaveCase{2, 0, false, 30, 2, 255}, LeaveCase{2, 0, true, 30, 3, 255},
                                           LeaveCase{2, 1, false, 35, 2, 0}, LeaveCase{2, 2, false, 31, 3, 0},
                                           LeaveCase{1, 2, false, 90, 1, 255}, LeaveCase{3, 0, false, 32, 3, 0}));

TEST_F(FileScreenTest, CopyAndEraseRefuseEmptySlotsAndTheSourceItself) {
    init();
    for (const std::uint16_t entry :
         {osemu::kContButtonRight, osemu::kContButtonLeft}) {  // copy, then (from the top) erase
        tick(0, entry);
        a();
        const std::int32_t opened = state();
        for (int slot = 0; slot < 3; ++slot) {
            a();
            EXPECT_EQ(state(), opened) << "slot " << slot;
            EXPECT_EQ(last_effect(), 238);
            right();
        }
        b();
        mem.set_s32(kFileTopCursor, 0);
    }
    plant_game(1);
    call(velm_file_screen_read_summaries);
    mem.set_s32(kFileTopCursor, 1);
    a();
    right();
    a();
    EXPECT_EQ(state(), kFileCopyTo);
    a();
    EXPECT_EQ(state(), kFileCopyTo) << "the source is no target";
    EXPECT_EQ(last_effect(), 238);
}

TEST_F(FileScreenTest, ACopyReplacesTheTargetsImageAndADeclinedOneChangesNothing) {
    plant_game(0);
    plant_game(2);
    init();
    const std::vector<std::uint8_t> source = image(0);
    const std::vector<std::uint8_t> target = image(2);
    right();
    a();  // copy
    a();  // from slot 0
    left();
    a();  // to slot 2
    EXPECT_EQ(state(), kFileCopyConfirm);
    EXPECT_EQ(word(kFileChoice), 1) << "the confirmation opens on no";
    a();
    EXPECT_EQ(state(), kFileCopyTo);
    EXPECT_EQ(image(2), target);
    a();
    left();
    a();
    EXPECT_EQ(state(), kFileCopyFrom);
    EXPECT_EQ(last_effect(), 227);
    EXPECT_EQ(image(2), source);
    EXPECT_EQ(summary(kFileMinutes, 2), 10) << "the cards are read again";
}

TEST_F(FileScreenTest, AnEraseClearsOnlyTheInUseByte) {
    plant_game(1);
    init();
    left();
    a();  // erase
    right();
    a();
    EXPECT_EQ(state(), kFileEraseConfirm);
    left();
    std::vector<std::uint8_t> expected = image(1);
    expected[0] = 0;
    a();
    EXPECT_EQ(state(), kFileErase);
    EXPECT_EQ(last_effect(), 227);
    EXPECT_EQ(image(1), expected);
    EXPECT_EQ(summary(kFileInUse, 1), 0) << "the card is empty at once";
}

TEST_F(FileScreenTest, TheCountersRunEveryTickAndWrap) {
    init();
    mem.set_s32(kFileTickCounter, 0xFFFE);
    mem.set_s32(kFileChoicePhase, 16);
    mem.set_s32(kFileOpenCounter, 2);
    std::vector<std::int32_t> ticks;
    std::vector<std::int32_t> phases;
    for (int t = 0; t < 3; ++t) {
        tick(0);
        ticks.push_back(word(kFileTickCounter));
        phases.push_back(word(kFileChoicePhase));
    }
    EXPECT_EQ(ticks, (std::vector<std::int32_t>{0xFFFF, 0, 1}));
    EXPECT_EQ(phases, (std::vector<std::int32_t>{17, 0, 1}));
    EXPECT_EQ(word(kFileOpenCounter), 3);
}

}  // namespace file_screen_test
