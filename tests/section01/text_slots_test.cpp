// The text slots: a text revealed character by character across a continue into the next text,
// its palette change, the lifetime, the text source and its hooks, and the bound on a text that
// lost its end. Glyph positions worked by hand from x + spacing x column, y + spacing x line.
#include "game/section01/text_slots.h"

#include "message_fixture.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace game::section01;
using namespace section01_test::codes;
using section01_test::Glyph;
using section01_test::Text;
using section01_test::TextTest;
using section01_test::Words;
using Frames = std::vector<std::vector<Glyph>>;

constexpr std::uint32_t kTable = 0x80264000;
constexpr std::uint32_t kBase = 0x80265000;

class TextSlotTest : public TextTest {
protected:
    TextSlotTest() {
        game::section00::velm_game_state{mem}.current_character = 2;
        call(velm_message_set_source, {kTable, kBase});
        velm_native_ui_draw_boundary.install(
            [](std::uint8_t*, guest_context*, std::uint32_t function, std::uint32_t end) {
                boundaries.push_back({function, end});
            });
        boundaries.clear();
    }
    ~TextSlotTest() override { uninstall_native_hooks(); }

    // Text n at base + 0x200 n.
    void text(std::uint32_t n, const Text& t) const {
        mem.set_u32(kTable + 4 * n, 0x200 * n);
        std::uint32_t at = kBase + 0x200 * n;
        for (const std::uint8_t b : t.bytes()) {
            mem.set_u8(at++, b);
        }
    }
    void open(std::uint32_t slot, std::uint32_t number, std::int32_t x, std::int32_t y, std::int32_t spacing,
              std::int32_t life, std::int32_t per_char) {
        call_with_stack(velm_text_slot_open, {slot, number, static_cast<std::uint32_t>(x),
                                              static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(spacing), 0x55,
                                              static_cast<std::uint32_t>(life), static_cast<std::uint32_t>(per_char)});
    }
    std::vector<Glyph> frame() {
        restart_list();
        call(velm_text_slots_draw);
        return glyphs();
    }
    static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> boundaries;
};

TEST_F(TextSlotTest, ARevealedTextGrowsEverySoManyFramesAcrossAContinueIntoTheNextText) {
    text(3, Text{} << kMarker2 << code(1) << code(2) << kContinue);
    text(4, Text{} << kMarker2 << code(3) << kColourB << code(4) << kPageEnd);
    open(0, 3, 30, 100, 14, 0, 2);
    const std::uint32_t a = kPalettes[0];
    const std::uint32_t b = kPalettes[1];
    const std::vector<Glyph> one{{1, 30, 100, a}};
    const std::vector<Glyph> two{{1, 30, 100, a}, {2, 44, 100, a}};
    const std::vector<Glyph> three{{1, 30, 100, a}, {2, 44, 100, a}, {3, 30, 114, a}};
    const std::vector<Glyph> four{{1, 30, 100, a}, {2, 44, 100, a}, {3, 30, 114, a}, {4, 44, 114, b}};
    Frames seen;
    for (int f = 0; f < 9; ++f) {
        seen.push_back(frame());
    }
    EXPECT_EQ(seen, (Frames{one, one, two, two, three, three, four, four, four}));
    EXPECT_EQ(text_slots(mem)[0].active, 1);
}

TEST_F(TextSlotTest, ASlotWithALifetimeIsDrawnThatManyFramesAndOneWithoutStays) {
    text(1, Text{} << kMarker2 << code(5) << kPageEnd);
    open(2, 1, 0, 0, 12, 12, 0);
    open(5, 1, 0, 20, 12, 0, 0);
    for (int f = 1; f <= 11; ++f) {
        EXPECT_EQ(frame().size(), 2u) << "frame " << f;
    }
    EXPECT_EQ(frame().size(), 2u) << "the twelfth frame is still drawn";
    EXPECT_EQ(text_slots(mem)[2].active, 0);
    EXPECT_EQ(ram.read_words(kTextSlots + 2 * kTextSlotSize, kTextSlotSize / 4), Words(kTextSlotSize / 4, 0));
    for (int f = 0; f < 30; ++f) {
        frame();
    }
    EXPECT_EQ(text_slots(mem)[5].active, 1);
}

TEST_F(TextSlotTest, WithNoActiveSlotOnlyTheBoundariesRun) {
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(display_list().empty());
    EXPECT_EQ(boundaries, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x801B6E1C, 0}, {0x801B6E1C, 1}}));
}

TEST_F(TextSlotTest, ThePrologueAndPaletteAComeOnceBeforeTheFirstSlot) {
    text(1, Text{} << kMarker2 << kColourB << code(5) << kPageEnd);
    text(2, Text{} << kMarker2 << code(6) << kPageEnd);
    open(1, 1, 0, 0, 12, 0, 0);
    open(4, 2, 0, 40, 12, 0, 0);
    mem.set_u32(kFontPalette, kPalettes[3]);
    EXPECT_EQ(frame(), (std::vector<Glyph>{{5, 0, 0, kPalettes[1]}, {6, 0, 40, kPalettes[1]}}));
    const Words list = display_list();
    EXPECT_EQ(list[11], 0x0F0A7008u);
    EXPECT_EQ(std::count(list.begin(), list.end(), 0x0F0A7008u), 1);
}

TEST_F(TextSlotTest, TheOpenTakesItsArgumentsAsHalfwords) {
    call_with_stack(velm_text_slot_open,
                    {0x00010003, 0x00020007, 0x12340020, 0xFFFFFFF0, 0x00010010, 0xABCD0055, 0x0005000C, 0x00070002});
    const velm_text_slot slot = text_slots(mem)[3];
    EXPECT_EQ(slot.active, 1);
    EXPECT_EQ(slot.text_number, 7);
    EXPECT_EQ(slot.x, 32);
    EXPECT_EQ(slot.y, -16);
    EXPECT_EQ(slot.spacing, 16);
    EXPECT_EQ(slot.kept, 0x55);
    EXPECT_EQ(slot.lifetime, 12);
    EXPECT_EQ(slot.frames_per_char, 2);
}

TEST_F(TextSlotTest, TheSourceAndTheTextMayBeRedirectedToATranslation) {
    static Words noted;
    noted.clear();
    velm_native_text_source_note.install([](std::uint8_t*, guest_context* ctx) {
        noted = {static_cast<std::uint32_t>(ctx->r[reg::a0]), static_cast<std::uint32_t>(ctx->r[reg::a1])};
    });
    velm_native_text_slot_redirect.install(
        [](std::uint8_t* rdram, guest_context*) { GuestMemory{rdram}.set_u32(kTextSlotText, 0x807FE000); });
    call(velm_message_set_source, {kTable, kBase});
    EXPECT_EQ(noted, (Words{kTable, kBase}));
    text(1, Text{} << kMarker2 << code(5) << kPageEnd);
    put_codes(0x807FE000, {code(20), code(21), kPageEnd});
    open(0, 1, 0, 0, 12, 0, 0);
    EXPECT_EQ(frame(), (std::vector<Glyph>{{20, 0, 0, kPalettes[0]}, {21, 12, 0, kPalettes[0]}}));
}

TEST_F(TextSlotTest, ATextThatLostItsEndIsDrawnUpTo512CharactersAFrame) {
    Text endless = Text{} << kMarker2;
    for (int k = 0; k < 1000; ++k) {
        endless << code(8);
    }
    text(0, endless);
    open(0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(frame().size(), 512u);
    open(1, 0, 0, 0, 0, 0, 1);
    text_slots(mem)[1].revealed = 2000;
    call(velm_text_slot_clear, {0});
    EXPECT_EQ(frame().size(), 512u);
}

}  // namespace
