// The message window: a message revealed page by page (at once and code by code), with choices,
// jumps, continues and variants; its bounds on translated text; and what it draws. Expected cells,
// pages and positions are worked by hand from the window's rules.
#include "game/section01/message_window.h"

#include "game/section01/window_boxes.h"
#include "message_fixture.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace game::section01;
using namespace section01_test::codes;
using section01_test::Glyph;
using section01_test::MessageTest;
using section01_test::Text;
using section01_test::Words;
using Cells = std::vector<std::int32_t>;

class RevealedMessageTest : public MessageTest {
protected:
    RevealedMessageTest() : MessageTest(1) {}
};

class AutoMessageTest : public MessageTest {
protected:
    AutoMessageTest() : MessageTest(0, 10) {}
};

TEST_F(MessageTest, AWholePageIsParsedInTheNinthUpdateAndWaitsForTheButtonsToBeRead) {
    page(0, Text{} << kMarker2 << code(0) << code(1) << code(2) << kPageEnd);
    page(1, Text{} << kMarker2 << code(3) << kMessageEnd);
    open();
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{230}));
    ticks(8);
    EXPECT_EQ(window().cell_count, 0);
    tick();
    EXPECT_EQ(cells(), (Cells{0, 1, 2, -90}));
    EXPECT_EQ(page_index(), 1u);
    EXPECT_EQ(window().page_end, 2);
    tick(kButtonA);  // the input countdown still runs
    EXPECT_EQ(window().text, page_address(0) + 8);
    ticks(2);
    tick(kButtonA);
    EXPECT_EQ(window().text, page_address(1));
    EXPECT_EQ(cells(), (Cells{-9999}));
    settle();
    EXPECT_EQ(cells(), (Cells{3, -89}));
    EXPECT_EQ(window().page_end, 1);
    tick(kButtonA);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(window().text, 0u);
}

struct ChoiceCase {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> inputs;  // pressed, direction
    std::uint32_t page;
    std::uint8_t last_selection;
};

class MessageChoice : public MessageTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MessageChoice, TheAnswerChoosesTheJumpPastTheChoicePage) {
    const ChoiceCase& c = GetParam();
    page(0, Text{} << kMarker2 << code(0) << kPageEnd);
    // The digits leave the codes after them at odd addresses.
    Text text = Text{} << kMarker2 << code(1) << kChoice << kFirstAnswer;
    text.digits("1") << kSecondAnswer;
    text.digits("3") << code(2) << kPageEnd;
    page(1, text);
    // The pages the two answers lead to.
    page(3, Text{} << kMarker2 << code(3) << kMessageEnd);
    page(5, Text{} << kMarker2 << code(5) << kMessageEnd);
    open();
    settle();
    tick(kButtonA);
    settle();
    ASSERT_EQ(cells(), (Cells{1, -94, -93, -92, 2, -90}));
    ASSERT_EQ(page_index(), 2u);
    for (const auto& [pressed, direction] : c.inputs) {
        tick(pressed, direction);
    }
    EXPECT_EQ(page_index(), c.page);
    EXPECT_EQ(mem.u8(0x801B8D34), c.last_selection);
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageChoice,
                         ::testing::Values(ChoiceCase{"left_then_a", {{0, kLeft}, {kButtonA, 0}}, 3, 0},
                                           ChoiceCase{"right_then_a", {{0, kRight}, {kButtonA, 0}}, 5, 1},
                                           ChoiceCase{"b_alone", {{kButtonB, 0}}, 5, 1},
                                           ChoiceCase{"left_then_b", {{0, kLeft}, {kButtonB, 0}}, 5, 1},
                                           ChoiceCase{"a_alone_keeps_the_second", {{kButtonA, 0}}, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A patched area table hands the window any word: a page list or a first text outside guest RAM
// opens nothing, where the window would have read its text from there.
TEST_F(MessageTest, AMessageOutsideGuestRamOpensNothing) {
    page(0, Text{} << kMarker2 << code(0) << kMessageEnd);
    struct Case {
        const char* name;
        std::uint32_t message;
        std::uint32_t first_text;
    };
    for (const Case c : {Case{"a page list at no guest address", 0x12345678, 0},
                         Case{"a page list whose first text lies past guest RAM", kMessage, 0xBADC0FFE},
                         Case{"a page list that ends past guest RAM", 0x807FFFFE, 0}}) {
        const std::uint32_t kept = mem.u32(kMessage);
        if (c.first_text != 0) {
            mem.set_u32(kMessage, c.first_text);
        }
        call(velm_message_open, {c.message});
        EXPECT_FALSE(is_open()) << c.name;
        EXPECT_EQ(sounds(), std::vector<std::uint32_t>{}) << c.name;
        mem.set_u32(kMessage, kept);
    }
    open();
    EXPECT_TRUE(is_open()) << "the same message with its own page list";
}

// The pages after the first come from the same patched list: a page's text word outside guest RAM
// (0xBADC0FFE on page 1, whose word lies at 0x80262004), or a jump past the list's end into words
// outside guest RAM, ends the game naming the routine that turned the page, never a read of text
// from there.
TEST_F(MessageTest, ADamagedLaterPageEndsTheGameNamingThePageListsWord) {
    struct Case {
        const char* name;
        Text first_page;
        std::uint32_t pressed;
        const char* report;
    };
    Text far_jump = Text{} << kMarker2 << code(0) << kJump;
    far_jump.digits("1000000000") << kPageEnd;
    const Case cases[] = {
        {"a page turned with A", Text{} << kMarker2 << code(0) << kPageEnd, kButtonA,
         "velm_message_next_page: the message's page list is damaged: its word at 0x80262004 holds 0xBADC0FFE, "
         "which is no record in guest RAM"},
        {"a page continued into", Text{} << kMarker2 << code(0) << kContinue, 0,
         "velm_message_parse: the message's page list is damaged: its word at 0x80262004 holds 0xBADC0FFE, which "
         "is no record in guest RAM"},
        {"a jump past guest RAM", far_jump, kButtonA,
         "velm_message_next_page: the message's page list is damaged: its word at 0x6E914804 lies outside guest "
         "RAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page(0, c.first_page);
        mem.set_u32(kMessage + 4, 0xBADC0FFE);
        open();
        EXPECT_EXIT(
            {
                settle();
                tick(c.pressed);
            },
            ::testing::ExitedWithCode(80), c.report);
    }
}

TEST_F(MessageTest, AOneWayJumpSkipsThePagesItNames) {
    for (std::uint32_t k = 0; k < 3; ++k) {
        page(k, Text{} << kMarker2 << code(k) << kPageEnd);
    }
    Text jump = Text{} << kMarker2 << code(3) << kJump;
    jump.digits("2") << kPageEnd;
    page(3, jump);
    page(6, Text{} << kMarker2 << code(6) << kPageEnd);
    open();
    for (int k = 0; k < 4; ++k) {
        settle();
        tick(kButtonA);
    }
    EXPECT_EQ(page_index(), 6u);
    EXPECT_EQ(window().text, page_address(6));
}

TEST_F(MessageTest, BAndTheDirectionsDoNothingOnAPageWithoutAChoice) {
    page(0, Text{} << kMarker2 << code(0) << kPageEnd);
    open();
    settle();
    tick(kButtonB);
    tick(0, kLeft);
    EXPECT_EQ(page_index(), 1u);
    EXPECT_EQ(window().text, page_address(0) + 4);
    EXPECT_EQ(mem.u8(0x801B8D34), 1);
}

TEST_F(MessageTest, TheFirstAnswerStaysKnownAfterTheWindowClosesUntilTheNextMessage) {
    page(0, Text{} << kMarker2 << code(0) << kChoice << kMessageEnd);
    open();
    settle();
    tick(0, kLeft);
    tick(kButtonA);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(call(velm_text_flag_is_clear).v0(), 1u);
    open();
    EXPECT_EQ(call(velm_text_flag_is_clear).v0(), 0u);
}

TEST_F(MessageTest, AContinueGoesOnWithTheNextPageTwoBytesPastItsMarker) {
    page(0, Text{} << kMarker2 << code(0) << kContinue);
    page(1, Text{} << kCommon << code(8) << code(9) << kPageEnd);
    open();
    settle();
    EXPECT_EQ(cells(), (Cells{0, -91, 9, -90})) << "code 8 is not shown";
    EXPECT_EQ(page_index(), 2u);
}

struct VariantCase {
    const char* name;
    std::uint8_t character;
    std::int32_t first_cell;
};

class MessageVariant : public MessageTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(MessageVariant, ThePageShowsTheFirstVariantOfTheCharacterOrOfEveryone) {
    const VariantCase& c = GetParam();
    game::section00::velm_game_state{mem}.current_character = c.character;
    page(0, Text{} << 0x9378 << code(10) << kPageEnd << 0x90C3 << code(12) << kPageEnd << kCommon << code(14)
                   << kPageEnd << 0x8CA9 << code(16) << kPageEnd);
    open();
    settle();
    EXPECT_EQ(cells(), (Cells{c.first_cell, -90}));
}

INSTANTIATE_TEST_SUITE_P(Characters, MessageVariant,
                         ::testing::Values(VariantCase{"character_0", 0, 10}, VariantCase{"character_2", 2, 12},
                                           VariantCase{"character_1_takes_the_common", 1, 14},
                                           VariantCase{"common_before_character_5", 5, 14},
                                           VariantCase{"character_outside_the_six", 7, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevealedMessageTest, OneCellIsAddedPerTickAndAShowsTheRestWithItsEndAtOnce) {
    Text text = Text{} << kMarker2;
    for (std::uint32_t k = 0; k < 8; ++k) {
        text << code(k);
    }
    page(0, text << kPageEnd);
    open();
    ticks(8);
    for (int n = 1; n <= 4; ++n) {
        tick();
        EXPECT_EQ(window().cell_count, n);
    }
    tick(kButtonA);
    EXPECT_EQ(cells(), (Cells{0, 1, 2, 3, 4, 5, 6, 7, -90}));
    EXPECT_EQ(page_index(), 1u);
    EXPECT_EQ(window().page_end, 2);
}

TEST_F(RevealedMessageTest, ARevealStopsInFrontOfAnEndThatFollowsACharacterSoTheSamePageComesAgain) {
    page(0, Text{} << kMarker2 << code(0) << code(1) << kPageEnd);
    page(1, Text{} << kMarker2 << code(5) << kPageEnd);
    open();
    ticks(12);
    EXPECT_EQ(cells(), (Cells{0, 1, -9999}));
    EXPECT_EQ(page_index(), 0u);
    EXPECT_EQ(window().page_end, 2);
    tick(kButtonA);
    EXPECT_EQ(window().text, page_address(0));
    ticks(4);
    EXPECT_EQ(cells(), (Cells{0, -9999}));
}

TEST_F(RevealedMessageTest, AnEndAfterAControlCodeIsParsedInTheSameTick) {
    page(0, Text{} << kMarker2 << code(0) << kArrow << kPageEnd);
    open();
    ticks(10);
    EXPECT_EQ(cells(), (Cells{0, -96, -90}));
    EXPECT_EQ(page_index(), 1u);
}

TEST_F(AutoMessageTest, AnAutoAdvancingMessageTurnsItsPagesAndClosesWithoutTheButtons) {
    page(0, Text{} << kMarker2 << code(0) << kPageEnd);
    page(1, Text{} << kMarker2 << code(1) << kMessageEnd);
    open();
    for (int t = 1; t <= 10; ++t) {
        tick(kButtonA);
    }
    EXPECT_EQ(window().text, page_address(0) + 4);
    tick(kButtonA);
    EXPECT_EQ(window().text, page_address(1));
    for (int t = 12; t <= 21; ++t) {
        tick(kButtonA);
    }
    EXPECT_TRUE(is_open());
    EXPECT_EQ(cells(), (Cells{1, -89}));
    tick();
    EXPECT_FALSE(is_open());
}

// Translated pages come from files: however long a page is, and whether or not it has its end
// code, the parser keeps to the hundred cells, and a page that fills them ends the message there.
struct BoundCase {
    const char* name;
    int characters;
    bool end_code;
    std::int16_t page_end;
    std::uint32_t page_index;
};

class MessageBound : public MessageTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(MessageBound, ThePageNeverWritesPastTheHundredCells) {
    const BoundCase& c = GetParam();
    const std::uint32_t after_cells = kMessageCells + 4 * kMessageCellCount;
    ASSERT_EQ(after_cells, kWindowAnims) << "the first window box follows the cells";
    mem.set_u32(after_cells, 0x5A5A5A5A);
    Text text = Text{} << kMarker2;
    for (int k = 0; k < c.characters; ++k) {
        text << code(static_cast<std::uint32_t>(k % 60));
    }
    if (c.end_code) {
        text << kPageEnd;
    }
    page(0, text);
    page(1, Text{} << kMarker2 << kMessageEnd);  // where A turns the page of a full page with its end
    open();
    settle();
    EXPECT_EQ(window().cell_count, 100);
    EXPECT_EQ(mem.s32(kMessageCells + 4 * 99), 99 % 60);
    EXPECT_EQ(mem.u32(after_cells), 0x5A5A5A5Au);
    EXPECT_EQ(window().page_end, c.page_end);
    EXPECT_EQ(page_index(), c.page_index);
    tick(kButtonA);
    EXPECT_EQ(is_open(), c.page_end == 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, MessageBound,
                         ::testing::Values(BoundCase{"exactly_full_then_its_end", 100, true, 2, 1},
                                           BoundCase{"longer_than_the_cells", 150, true, 1, 0},
                                           BoundCase{"without_an_end_code", 3000, false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevealedMessageTest, ARevealedPageWithoutAnEndStopsAtTheHundredthCell) {
    Text text = Text{} << kMarker2;
    for (int k = 0; k < 300; ++k) {
        text << code(7);
    }
    page(0, text);
    open();
    ticks(8 + 120);
    EXPECT_EQ(window().cell_count, 100);
    EXPECT_EQ(window().page_end, 1);
}

TEST_F(MessageTest, ATextWithoutAnyMarkerIsShownFromItsStartAndStillEnds) {
    Text text;
    for (int k = 0; k < 2000; ++k) {
        text << code(4);
    }
    page(0, text);
    open();
    settle();
    EXPECT_EQ(window().cell_count, 100);
    EXPECT_EQ(mem.s32(kMessageCells), 4);
    EXPECT_EQ(window().page_end, 1);
}

TEST_F(MessageTest, AJumpNumberReadsAtMostTenDigits) {
    Text text = Text{} << kMarker2 << kJump;
    text.digits("777777777777") << kPageEnd;
    page(0, text);
    open();
    settle();
    // The last two digits make a code of their own, which has no cell.
    EXPECT_EQ(cells(), (Cells{-95, -1, -90}));
    EXPECT_EQ(mem.u32(0x801B8D00), 3482810481u) << "7777777777 in 32 bits";
}

TEST_F(MessageTest, OpeningNotesTheMessageAndTheVariantMayBeRedirectedToATranslation) {
    static std::uint32_t noted;
    noted = 0;
    velm_native_message_open_note.install(
        [](std::uint8_t*, guest_context* ctx) { noted = static_cast<std::uint32_t>(ctx->r[reg::a0]); });
    velm_native_message_text_redirect.install([](std::uint8_t* rdram, guest_context* ctx) {
        const std::uint32_t record = static_cast<std::uint32_t>(ctx->r[reg::a0]);
        GuestMemory{rdram}.set_u32(record + 0x14, 0x807FD800);
    });
    page(0, Text{} << kMarker2 << code(0) << kPageEnd);
    put_codes(0x807FD800, {code(30), code(31), kPageEnd});
    open();
    settle();
    EXPECT_EQ(noted, kMessage);
    EXPECT_EQ(cells(), (Cells{30, 31, -90}));
}

TEST_F(MessageTest, ACloseFromOutsideEndsTheMessageAndKeepsTheAdvances) {
    page(0, Text{} << kMarker2 << code(0) << kChoice << kPageEnd);
    open();
    settle();
    tick(0, kLeft);
    call(velm_message_close);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(window().active, 0);
    EXPECT_EQ(window().x0, 0);
    EXPECT_EQ(window().advance, kAdvance);
    EXPECT_EQ(window().line, kLine);
    EXPECT_EQ(window().selection, 1);
    EXPECT_EQ(mem.s32(kMessageCells), -9999);
    EXPECT_EQ(mem.u8(0x801B8D34), 0) << "the last answer is kept";
}

class MessageDrawTest : public MessageTest {
protected:
    MessageDrawTest() {
        velm_native_ui_draw_boundary.install(
            [](std::uint8_t*, guest_context*, std::uint32_t function, std::uint32_t end) {
                boundaries.push_back({function, end});
            });
        boundaries.clear();
    }
    std::vector<Glyph> draw() {
        restart_list();
        call(velm_message_draw);
        return glyphs();
    }
    static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> boundaries;
};

TEST_F(MessageDrawTest, TheCellsAreDrawnInLinesWithTheirColoursAndTheBobbingPageArrow) {
    page(0, Text{} << kMarker2 << code(1) << kColourB << code(2) << kNoCell << code(3) << kContinue);
    page(1, Text{} << kCommon << code(50) << code(4) << kArrow << kPageEnd);
    open();
    settle();
    const std::uint32_t a = kPalettes[0];
    const std::uint32_t b = kPalettes[1];
    const std::vector<Glyph> text{{1, 40, 184, a}, {2, 52, 184, b}, {3, 76, 184, b}, {4, 40, 200, b}};
    for (const std::int32_t offset : {0, -1, -1, 0, 1, 1, 0}) {
        std::vector<Glyph> expected = text;
        expected.push_back({192, 258, 208 + offset, b});
        EXPECT_EQ(draw(), expected) << "arrow offset " << offset;
    }
    const Words list = display_list();
    EXPECT_EQ(list[2 * 79], 0xE7000000u) << "the frame's 79 commands, then the prologue";
    EXPECT_EQ(list[2 * 79 + 11], 0x0F0A7008u);
    EXPECT_EQ(boundaries.size(), 14u);
    EXPECT_EQ(boundaries[0], (std::pair<std::uint32_t, std::uint32_t>{0x801B7DCC, 0}));
    EXPECT_EQ(boundaries[1], (std::pair<std::uint32_t, std::uint32_t>{0x801B7DCC, 1}));
}

TEST_F(MessageDrawTest, NothingButTheBoundariesWhileClosedOrWhileTheTextIsDelayed) {
    EXPECT_TRUE(draw().empty());
    EXPECT_TRUE(display_list().empty());
    page(0, Text{} << kMarker2 << code(1) << kPageEnd);
    open();
    EXPECT_TRUE(draw().empty());
    EXPECT_EQ(display_list().size(), 2u * (79 + 9)) << "the frame and the prologue only";
}

TEST_F(MessageDrawTest, TheChoiceRowAndItsCursorFollowTheSelection) {
    page(0, Text{} << kMarker2 << code(1) << kChoice << kPageEnd);
    open();
    settle();
    std::vector<Glyph> row{{1, 40, 184, kPalettes[0]}};
    for (std::int32_t k = 0; k < 8; ++k) {
        row.push_back({33 + k, 152 + 12 * k, 208, kPalettes[0]});
    }
    std::vector<Glyph> second = row;
    second.push_back({193, 196, 208, kPalettes[0]});
    EXPECT_EQ(draw(), second);
    tick(0, kLeft);
    std::vector<Glyph> first = row;
    first.push_back({193, 196 - 1 - 48, 208, kPalettes[0]});
    EXPECT_EQ(draw(), first);
}

TEST_F(MessageDrawTest, TheChoiceCellsMayComeFromTheLanguage) {
    velm_native_localized_choice_cell.install([](std::uint8_t*, guest_context* ctx) {
        const auto k = static_cast<std::uint32_t>(ctx->r[reg::s0]);
        ctx->r[reg::a0] = 12 * k;
        ctx->r[reg::a1] = 12 * 3;
    });
    page(0, Text{} << kMarker2 << kChoice << kPageEnd);
    open();
    settle();
    const std::vector<Glyph> drawn = draw();
    ASSERT_EQ(drawn.size(), 9u);
    for (std::int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(drawn[static_cast<std::size_t>(k)].cell, 48 + k);
    }
}

TEST_F(MessageDrawTest, TheIndicatorBobsWithinItsBracketAndPlaysItsSoundOnce) {
    constexpr std::uint32_t kTexels = 0x80290000;
    constexpr std::uint32_t kPalette = 0x80290400;
    mem.set_u32(kIndicatorTexels, kTexels);
    mem.set_u32(kIndicatorPalette, kPalette);
    page(0, Text{} << kMarker2 << kIndicator << code(1) << kPageEnd);
    open();
    settle();
    std::vector<std::int32_t> tops;
    for (int frame = 0; frame < 10; ++frame) {
        draw();
        const Words list = display_list();
        const std::size_t at = 2 * (79 + 9);
        tops.push_back(static_cast<std::int32_t>(list[at + 2 * 15 + 1] & 0xFFF) / 4);
        if (frame == 0) {
            const Words indicator(list.begin() + static_cast<std::ptrdiff_t>(at),
                                  list.begin() + static_cast<std::ptrdiff_t>(at + 2 * 18));
            EXPECT_EQ(indicator, (Words{0xE3001001, 0x8000,     0xFD100000, kPalette,   0xE8000000, 0,
                                        0xF5000100, 0x07000000, 0xE6000000, 0,          0xF0000000, 0x0703C000,
                                        0xE7000000, 0,          0xFD48000B, kTexels,    0xF5480400, 0x07000000,
                                        0xE6000000, 0,          0xF4000000, 0x0702E05C, 0xE7000000, 0,
                                        0xF5400400, 0,          0xF2000000, 0x0005C05C, 0xF2000000, 0x0005C05C,
                                        0xE41202CC, 0x000C026C, 0xE1000000, 0,          0xF1000000, 0x04000400}));
        }
    }
    EXPECT_EQ(tops, (std::vector<std::int32_t>{155, 156, 156, 155, 154, 153, 152, 152, 153, 154}));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{230, 229}));
    EXPECT_EQ(boundaries[0], (std::pair<std::uint32_t, std::uint32_t>{0x801B7DCC, 0}));
    EXPECT_EQ(boundaries[1], (std::pair<std::uint32_t, std::uint32_t>{0x801B63B8, 0}));
    EXPECT_EQ(boundaries[2], (std::pair<std::uint32_t, std::uint32_t>{0x801B63B8, 1}));
    EXPECT_EQ(boundaries[3], (std::pair<std::uint32_t, std::uint32_t>{0x801B7DCC, 1}));
}

TEST_F(MessageDrawTest, AClosedSoundGateKeepsTheIndicatorQuietForTheWholeMessage) {
    velm_native_ui_sound_gate.install([](std::uint32_t) { return false; });
    page(0, Text{} << kMarker2 << kIndicator << kPageEnd);
    open();
    settle();
    draw();
    velm_native_ui_sound_gate.uninstall();
    draw();
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{230}));
}

}  // namespace
