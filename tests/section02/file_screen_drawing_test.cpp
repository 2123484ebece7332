// The file screen's drawing: a card's play time (09:59 and 10:00, and a damaged save's figure held
// at 99:59), its row of counted characters, its contents held back while a sub-menu opens, and the
// message lines, which always keep their terminator.
#include "game/section02/file_screen_drawing.h"

#include "game/section02/file_screen.h"
#include "menu_screen_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace file_screen_drawing_test {

using namespace game::section02;
namespace s0 = game::section00;
using section02_test::Events;
using section02_test::MenuScreenTest;

// Handle index k of the file screen's table holds ROM item 3000 + k.
constexpr std::uint32_t kItemBase = 3000;
constexpr std::uint32_t kImages = 49;

class FileDrawingTest : public MenuScreenTest {
protected:
    FileDrawingTest() {
        for (std::uint32_t k = 0; k < kImages; ++k) {
            put_image_item(kItemBase + k);
            mem.set_u32(kFileAssetList + 8 * k, kItemBase + k);
            mem.set_u32(kFileAssetList + 8 * k + 4, k);
        }
        mem.set_s32(kFileAssetList + 8 * kImages, -1);
        enter_with_argument(32, 2);
        call(velm_file_screen_init);
        // The card's jump tables as the cartridge has them: the labels in order, the row plain.
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(0x801C5538 + 4 * i, 0x801BE7C0 + 0x10 * i);
            mem.set_u32(0x801C5550 + 4 * i, 0x801BE8F0);
        }
        // Slot 0 holds a game; the cards show their contents.
        mem.set_s32(file_summary(kFileInUse, 0), 1);
        mem.set_s32(kFileState, kFilePlay);
        stand_in(game::section01::fn::velm_text_draw_string, [](std::uint8_t* rdram, guest_context* c) {
            const GuestArgs args{rdram, c};
            const GuestMemory m{rdram};
            char line[64];
            std::snprintf(line, sizeof line, "text %02X%02X at %d,%d", m.u8(args.u32(0)), m.u8(args.u32(0) + 1),
                          args.s32(1), args.s32(2));
            events().push_back(line);
        });
        stand_in(game::section01::fn::velm_dl_emit_2d_setup);
        events().clear();
    }
    // The images a draw of the card of slot 0 showed at row y, by their handle index.
    std::vector<std::string> card_row(float y) {
        call(velm_s2_menu_801BDEFC, {0});
        std::vector<std::string> row;
        const std::string at = "," + std::to_string(static_cast<int>(y)) + " ";
        for (const std::string& e : events()) {
            if (e.rfind("image ", 0) == 0 && e.find(at) != std::string::npos) {
                const std::uint32_t item = std::stoul(e.substr(6));
                row.push_back(std::to_string(item - kItemBase) + e.substr(e.find(" at ")));
            }
        }
        events().clear();
        return row;
    }
};

struct TimeCase {
    std::int32_t minutes;
    const char* shown;  // the four digits
};

class CardPlayTime : public FileDrawingTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(CardPlayTime, ShowsHoursAndMinutesInTwoDigitsEach) {
    mem.set_s32(file_summary(kFileMinutes, 0), GetParam().minutes);
    const std::string d = GetParam().shown;
    const auto digit = [&](int k) { return std::to_string(20 + (d[k] - '0')); };
    EXPECT_EQ(card_row(89), (std::vector<std::string>{digit(0) + " at 49,89 option 0", digit(1) + " at 61,89 option 0",
                                                      digit(2) + " at 79,89 option 0", digit(3) + " at 91,89 option 0",
                                                      "30 at 70,89 option 0"}));
}

INSTANTIATE_TEST_SUITE_P(Minutes, CardPlayTime,
                         ::testing::Values(TimeCase{599, "0959"}, TimeCase{600, "1000"}, TimeCase{5999, "9959"},
                                           TimeCase{6000, "9959"}, TimeCase{1000000, "9959"}, TimeCase{-1, "0000"}));

TEST_F(FileDrawingTest, ADamagedSavesPictureAndProgressStayAmongTheCardsImages) {
    mem.set_s32(file_summary(kFileByte9, 0), 6);
    mem.set_s32(file_summary(kFileProgress, 0), 40);
    mem.set_s32(kFileOpenCounter, 0);
    mem.set_u32(0x801C3E14, 2);  // the sub-menus' first opening frame
    EXPECT_EQ(card_row(102), (std::vector<std::string>{"5 at 61,102 option 0"}))
        << "a picture beyond the six shows the opening image";
    call(velm_s2_menu_801BDEFC, {0});
    EXPECT_NE(std::find(events().begin(), events().end(), "image 3029 at 91,76 option 0"), events().end())
        << "progress held at the last digit";
}

TEST_F(FileDrawingTest, TheCountedRowPlacesItsCharactersByTheJumpTable) {
    mem.set_u8(0x801C5500, 0x82);
    mem.set_u8(0x801C5501, 0x4F);
    mem.set_s32(file_summary(kFileZeroCount, 0), 37);
    const std::uint32_t jumps[5] = {0x801BE890, 0x801BE8B8, 0x801BE8F0, 0x801BE8FC, 0x801BE918};
    for (std::uint32_t i = 0; i < 5; ++i) {
        mem.set_u32(0x801C5550 + 4 * i, jumps[i]);
        mem.set_u32(0x801C5538 + 4 * i, 0x801BE7C0 + 0x10 * (4 - i));
    }
    call(velm_s2_menu_801BDEFC, {0});
    std::vector<std::string> texts;
    for (const std::string& e : events()) {
        if (e.rfind("text ", 0) == 0) {
            texts.push_back(e);
        }
    }
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 5, texts.end()),
              (std::vector<std::string>{"text 8252 at 50,148", "text 8256 at 60,148", "text 824F at 70,148",
                                        "text 8258 at 80,148", "text 0000 at 70,148"}))
        << "3 and 7 of 37 added, nothing, 9 added, position 4 skipped, then the label";
}

TEST_F(FileDrawingTest, ASubMenusCardsShowOnlyTheirOpeningForFourTicks) {
    mem.set_s32(kFileContentDelay, 12);
    for (int t = 0; t < 4; ++t) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            call(velm_s2_menu_801BDEFC, {n});
        }
        EXPECT_EQ(std::count_if(events().begin(), events().end(),
                                [](const std::string& e) { return e.find(" at 51,76 ") != std::string::npos; }),
                  0)
            << "tick " << t;
        events().clear();
    }
    EXPECT_EQ(card_row(76).front(), "19 at 51,76 option 0") << "the contents from the fifth tick on";
}

TEST_F(FileDrawingTest, AMessageLineKeepsItsTerminator) {
    const std::string long_text(60, 'x');
    put_string(0x80250000, long_text);
    put_string(0x80250100, "second");
    call(velm_file_screen_set_message_line, {0, 0x80250000});
    EXPECT_EQ(read_string(kFileMessageLine1), std::string(49, 'x'));
    EXPECT_EQ(mem.u8(kFileMessageLine1 + 49), 0);
    EXPECT_EQ(mem.u8(kFileMessageLine2), 0);
    call(velm_file_screen_set_message_line, {1, 0x80250100});
    EXPECT_EQ(read_string(kFileMessageLine2), "second");
    EXPECT_EQ(read_string(kFileMessageLine1), std::string(49, 'x')) << "line 1 stays";
    call(velm_file_screen_set_message_line, {0, 0x80250100});
    EXPECT_EQ(read_string(kFileMessageLine1), "second");
    EXPECT_EQ(mem.u8(kFileMessageLine1 + 6), 0) << "the longer text before is cleared";
    EXPECT_EQ(mem.u8(kFileMessageLine2), 0) << "line 1 clears both";
}

TEST_F(FileDrawingTest, TheDrawIsBracketedAndOpensWithTheGreyFrame) {
    velm_native_ui_draw_boundary.install([](std::uint8_t*, guest_context*, std::uint32_t function, std::uint32_t end) {
        char line[40];
        std::snprintf(line, sizeof line, "boundary %08X %u", function, end);
        events().push_back(line);
    });
    mem.set_s32(kFileState, kFileTop);
    call(velm_file_screen_draw);
    ASSERT_GE(events().size(), 4u);
    EXPECT_EQ(events().front(), "boundary 801BFC44 0");
    EXPECT_EQ(events().back(), "boundary 801BFC44 1");
    EXPECT_EQ(std::count(events().begin(), events().end(), "boundary 801BDEFC 0"), 3);
    EXPECT_NE(std::find(events().begin(), events().end(), "begin 12"), events().end());
}

}  // namespace file_screen_drawing_test
