// The screen fade: its ticks and levels over time, the starts from every mode, the native hook
// before each change, and the translucent rectangle it draws inside its widescreen layers.
#include "game/section00/screen_fade.h"
#include "draw_targets.h"
#include "game/section00/addresses.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section00_fixture.h"

#include <vector>

namespace {

using namespace game::section00;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

using section00_test::kList;

// Layer boundaries as the widescreen hooks see them: +code at a begin, -code at an end.
std::vector<int> fade_layers;
void record_fade_layer_begin(std::uint8_t*, guest_context*, std::uint32_t code) {
    fade_layers.push_back(static_cast<int>(code));
}
void record_fade_layer_end(std::uint8_t*, guest_context*, std::uint32_t code) {
    fade_layers.push_back(-static_cast<int>(code));
}

int fade_updates = 0;
void count_fade_update(std::uint8_t*) { ++fade_updates; }

class ScreenFadeTest : public Section00Test {
protected:
    ScreenFadeTest() {
        mem.set_u32(kDisplayListPointer, kList);
        call(velm_fade_init);
    }
    std::int8_t fade_mode() const { return mem.s8(fade::kMode); }
    std::int16_t level() const { return mem.s16(fade::kLevel); }
    void set(std::int8_t m, std::int16_t l) const {
        mem.set_s8(fade::kMode, m);
        mem.set_s16(fade::kLevel, l);
    }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
};

TEST_F(ScreenFadeTest, InitSetsEveryFieldToItsResetValue) {
    set(2, 77);
    call(velm_fade_set_colour, {1, 2, 3, 4});
    call(velm_fade_set_rect, {5, 6, 7, 8});
    call(velm_fade_init);
    EXPECT_EQ(fade_mode(), 0);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(mem.u8(fade::kRed), 255);
    EXPECT_EQ(mem.u8(fade::kGreen), 255);
    EXPECT_EQ(mem.u8(fade::kBlue), 255);
    EXPECT_EQ(mem.u8(fade::kStep), 16);
    EXPECT_EQ(mem.s16(fade::kX0), 0);
    EXPECT_EQ(mem.s16(fade::kY0), 0);
    EXPECT_EQ(mem.s16(fade::kX1), 320);
    EXPECT_EQ(mem.s16(fade::kY1), 240);
}

TEST_F(ScreenFadeTest, OneTickMovesTheLevelByTheStepAndStopsAtItsEnds) {
    struct Case {
        std::int8_t mode;
        std::int16_t level;
        std::uint8_t step;
        std::int8_t mode_after;
        std::int16_t level_after;
    };
    const Case cases[] = {
        {1, 250, 16, 2, 255}, {-1, 10, 16, -2, 0},  {1, 0, 16, 1, 16},   {-1, 255, 16, -1, 239},
        {1, 240, 15, 2, 255}, {-1, 15, 15, -2, 0},  {1, 100, 0, 1, 100},  // a step of 0 never ends
        {0, 50, 16, 0, 50},   {2, 255, 16, 2, 255}, {-2, 0, 16, -2, 0},  {1, 254, 200, 2, 255},
    };
    for (const Case& c : cases) {
        set(c.mode, c.level);
        mem.set_u8(fade::kStep, c.step);
        call(velm_fade_step);
        EXPECT_EQ(fade_mode(), c.mode_after) << int(c.mode) << " " << c.level;
        EXPECT_EQ(level(), c.level_after) << int(c.mode) << " " << c.level;
    }
}

TEST_F(ScreenFadeTest, AFadeOutTakesSixteenTicksAndAFadeInGoesBackFromTheCurrentLevel) {
    call(velm_fade_out_start);
    std::vector<int> levels;
    for (int tick = 0; tick < 17; ++tick) {
        call(velm_fade_step);
        levels.push_back(level());
    }
    EXPECT_EQ(levels,
              (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 255, 255}));
    EXPECT_EQ(fade_mode(), 2);

    set(1, 100);  // a fade in started halfway through a fade out
    call(velm_fade_in_start);
    levels.clear();
    for (int tick = 0; tick < 8; ++tick) {
        call(velm_fade_step);
        levels.push_back(level());
    }
    EXPECT_EQ(levels, (std::vector<int>{84, 68, 52, 36, 20, 4, 0, 0}));
    EXPECT_EQ(fade_mode(), -2);
}

TEST_F(ScreenFadeTest, AStartInTheFadesOwnDirectionChangesNothing) {
    struct Case {
        std::int8_t mode;
        std::int8_t after_in, after_out;
    };
    const Case cases[] = {{0, -1, 1}, {1, -1, 1}, {2, -1, 2}, {-1, -1, 1}, {-2, -2, 1}};
    for (const Case& c : cases) {
        set(c.mode, 123);
        call(velm_fade_in_start);
        EXPECT_EQ(fade_mode(), c.after_in) << int(c.mode);
        set(c.mode, 123);
        call(velm_fade_out_start);
        EXPECT_EQ(fade_mode(), c.after_out) << int(c.mode);
        EXPECT_EQ(level(), 123) << "a start keeps the level";
    }
    call(velm_fade_set_covered);
    EXPECT_EQ(fade_mode(), 2);
    EXPECT_EQ(level(), 255);
    call(velm_fade_set_clear);
    EXPECT_EQ(fade_mode(), -2);
    EXPECT_EQ(level(), 0);
    set(-2, 0);
    EXPECT_EQ(call(velm_fade_get_mode).v0(), 0xFFFFFFFEu) << "the mode is sign-extended";
}

TEST_F(ScreenFadeTest, TheNativeFadeClockRunsFirstInEveryRoutineThatChangesTheFade) {
    velm_native_fade_update.install(count_fade_update);
    struct Case {
        guest_func routine;
        int updates;
    };
    const Case cases[] = {{velm_fade_set_colour, 1},  {velm_fade_in_start, 1},  {velm_fade_out_start, 1},
                          {velm_fade_set_covered, 1}, {velm_fade_set_clear, 1}, {velm_fade_init, 0},
                          {velm_fade_set_rect, 0},    {velm_fade_step, 0},      {velm_fade_draw, 0},
                          {velm_fade_get_mode, 0}};
    for (const Case& c : cases) {
        fade_updates = 0;
        call(c.routine, {1, 2, 3, 4});
        EXPECT_EQ(fade_updates, c.updates);
    }
}

TEST_F(ScreenFadeTest, TheSettersKeepTheLowBitsOfTheirArguments) {
    call(velm_fade_set_colour, {0x1AB, 0x2CD, 0x3EF, 0x412});
    EXPECT_EQ(mem.u8(fade::kRed), 0xAB);
    EXPECT_EQ(mem.u8(fade::kGreen), 0xCD);
    EXPECT_EQ(mem.u8(fade::kBlue), 0xEF);
    EXPECT_EQ(mem.u8(fade::kStep), 0x12);
    call(velm_fade_set_rect, {0x10005, 0xFFFFFFFA, 0x2013B, 0x300EC});
    EXPECT_EQ(mem.s16(fade::kX0), 5);
    EXPECT_EQ(mem.s16(fade::kY0), -6);
    EXPECT_EQ(mem.s16(fade::kX1), 315);
    EXPECT_EQ(mem.s16(fade::kY1), 236);
}

TEST_F(ScreenFadeTest, AVisibleFadeDrawsItsRectangleWithTheLevelAsAlpha) {
    velm_native_widescreen_layer_begin.install(record_fade_layer_begin);
    velm_native_widescreen_layer_end.install(record_fade_layer_end);
    call(velm_fade_set_colour, {0x12, 0x34, 0x56, 16});
    call(velm_fade_set_rect, {5, 6, 315, 236});
    struct Case {
        std::int8_t mode;
        std::int16_t level;
        bool drawn;
    };
    const Case cases[] = {{1, 0x1AB, true}, {-1, 0x40, true}, {2, 255, true}, {0, 90, false}, {-2, 0, false}};
    for (const Case& c : cases) {
        mem.set_u32(kDisplayListPointer, kList);
        fade_layers.clear();
        set(c.mode, c.level);
        call(velm_fade_draw);
        if (!c.drawn) {
            EXPECT_EQ(written(), Words{}) << int(c.mode);
            EXPECT_EQ(fade_layers, (std::vector<int>{4, -4}));
            continue;
        }
        const std::uint32_t alpha = static_cast<std::uint32_t>(c.level) & 0xFF;
        EXPECT_EQ(written(), (Words{0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0, 0xD9FFFFFF, 0x00200404, 0xFCFFFFFF,
                                    0xFFFDF6FB, 0xE200001C, 0x005041C8, 0xFA000000, 0x12345600 | alpha,
                                    0xF6000000 | 315 << 14 | 236 << 2, 5 << 14 | 6 << 2}))
            << int(c.mode);
        EXPECT_EQ(fade_layers, (std::vector<int>{4, 11, -11, -4}));
    }
}

// The widescreen layout sees the rectangle's own arguments when its layer begins.
std::vector<std::uint32_t> seen_rect;
void record_rect(std::uint8_t* rdram, guest_context* ctx, std::uint32_t code) {
    if (code == 11) {
        const GuestArgs args{rdram, ctx};
        seen_rect = {args.u32(4), args.u32(5), args.u32(6), args.u32(7)};
    }
}

TEST_F(ScreenFadeTest, TheRectangleLayerSeesTheRectangle) {
    velm_native_widescreen_layer_begin.install(record_rect);
    call_with_stack(velm_draw_translucent_rect, {1, 2, 3, 4, 0xFFFFFFF0, 0, 330, 250});
    EXPECT_EQ(seen_rect, (std::vector<std::uint32_t>{0xFFFFFFF0, 0, 330, 250}));
    const Words w = written();
    ASSERT_EQ(w.size(), 16u);
    EXPECT_EQ(w[13], 0x01020304u);
    // Corners keep 10 bits: -16 becomes 1008.
    EXPECT_EQ(w[14], 0xF6000000u | 330 << 14 | 250 << 2);
    EXPECT_EQ(w[15], 1008u << 14);
}

}  // namespace
