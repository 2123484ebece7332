// The screen wipe: starting and stopping, its box over the ticks for each kind (including the
// closed wipe's counter wrap), the native hooks of its step, and the display lists of the iris and
// the letterbox.
#include "game/section03/screen_wipe.h"
#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"
#include "section03_fixture.h"

#include <bit>
#include <vector>

namespace screen_wipe_test {

using namespace game::section03;
using game::section00::kAssetRecords;
using game::section00::kAssetRecordSize;
using game::section00::kDisplayListPointer;
using section03_test::Section03Test;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kMaskIndex = 9;
constexpr std::uint32_t kMaskBlock = 0x80310000;

std::vector<int> layers;
void layer_begin(std::uint8_t*, guest_context*, std::uint32_t kind) { layers.push_back(static_cast<int>(kind)); }
void layer_end(std::uint8_t*, guest_context*, std::uint32_t kind) { layers.push_back(-static_cast<int>(kind)); }
std::vector<std::uint32_t> screen_bits;
void mark_screen(std::uint8_t*, std::uint32_t bit) { screen_bits.push_back(bit); }

struct Box {
    float x0, y0, x1, y1;
};

class ScreenWipeTest : public Section03Test {
protected:
    ScreenWipeTest() {
        layers.clear();
        screen_bits.clear();
        velm_native_widescreen_layer_begin.install(layer_begin);
        velm_native_widescreen_layer_end.install(layer_end);
        velm_native_ui_mark_screen.install(mark_screen);
        // The mask image, already loaded under its cartridge item: a 4-bit block without palette.
        const std::uint32_t record = kAssetRecords + kAssetRecordSize * kMaskIndex;
        mem.set_u32(record, kMaskBlock);
        mem.set_s32(record + 4, 2564);
        mem.set_u16(record + 12, 1);
        mem.set_u8(kMaskBlock + 3, 1);
        mem.set_u32(kDisplayListPointer, kList);
        call(velm_wipe_init);
    }
    Box box() const { return {mem.f32(wipe::kX0), mem.f32(wipe::kY0), mem.f32(wipe::kX1), mem.f32(wipe::kY1)}; }
    std::int16_t running() const { return mem.s16(wipe::kRunning); }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    // The commands after the 18 of the fixed set-up.
    Words drawn() const {
        const Words all = written();
        return all.size() < 36 ? Words{} : Words(all.begin() + 36, all.end());
    }
};

TEST_F(ScreenWipeTest, InitResetsTheStateAndTakesAReferenceOnTheMaskImage) {
    EXPECT_EQ(mem.u32(wipe::kMaskAsset), kMaskIndex);
    EXPECT_EQ(mem.u16(kAssetRecords + kAssetRecordSize * kMaskIndex + 12), 2);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(mem.s16(wipe::kLength), 0);
    EXPECT_EQ(mem.s16(wipe::kAlpha), 255);
    const Box b = box();
    EXPECT_EQ(b.x0, 0.0f);
    EXPECT_EQ(b.y0, 0.0f);
    EXPECT_EQ(b.x1, 320.0f);
    EXPECT_EQ(b.y1, 240.0f);
    EXPECT_EQ(call(velm_wipe_is_running).v0(), 0u);
}

TEST_F(ScreenWipeTest, AStartWhileRunningIsIgnoredAndTheResetsChooseTheirKind) {
    call(velm_wipe_start, {10, wipe::kLetterboxClosing});
    call(velm_wipe_start, {4, wipe::kIrisOpening});
    EXPECT_EQ(mem.s16(wipe::kLength), 10);
    EXPECT_EQ(mem.s16(wipe::kKind), wipe::kLetterboxClosing);
    EXPECT_EQ(call(velm_wipe_is_running).v0(), 1u);
    call(velm_wipe_reset_to_kind_1);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(mem.s16(wipe::kLength), 1);
    EXPECT_EQ(mem.s16(wipe::kKind), wipe::kIrisClosing);
    call(velm_wipe_start, {4, wipe::kLetterboxOpening});
    EXPECT_EQ(mem.s16(wipe::kLength), 4);
    call(velm_wipe_reset);
    EXPECT_EQ(mem.s16(wipe::kKind), wipe::kIrisOpening);
    EXPECT_EQ(mem.u16(wipe::kCounter), 0);
}

// Half-sizes worked tick by tick in single precision: the opening one grows by 30 a tick; the
// closing one's 1 - 0.6 is 0.39999998, which leaves its top-left corner at (40.0000076, 0.0000076) on
// tick 6.
TEST_F(ScreenWipeTest, TheBoxOpensAndClosesOverTheLengthInSinglePrecision) {
    struct Case {
        std::int16_t kind;
        std::uint16_t tick;
        Box expected;
    };
    const Case cases[] = {
        {wipe::kIrisOpening, 1, {130.0f, 90.0f, 190.0f, 150.0f}},
        {wipe::kLetterboxOpening, 4, {40.0f, 0.0f, 280.0f, 240.0f}},
        {wipe::kIrisOpening, 10, {-140.0f, -180.0f, 460.0f, 420.0f}},
        {wipe::kIrisClosing, 1, {-110.0f, -150.0f, 430.0f, 390.0f}},
        {wipe::kLetterboxClosing,
         6,
         {std::bit_cast<float>(0x42200002u), std::bit_cast<float>(0x37000000u), 280.0f, 240.0f}},
        {wipe::kIrisClosing, 10, {160.0f, 120.0f, 160.0f, 120.0f}},
    };
    for (const Case& c : cases) {
        call(velm_wipe_reset);
        call(velm_wipe_start, {10, static_cast<std::uint32_t>(c.kind)});
        for (int t = 0; t < c.tick; ++t) {
            call(velm_wipe_update);
        }
        const Box b = box();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.x0), std::bit_cast<std::uint32_t>(c.expected.x0))
            << c.kind << " " << c.tick;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.y0), std::bit_cast<std::uint32_t>(c.expected.y0))
            << c.kind << " " << c.tick;
        EXPECT_EQ(b.x1, c.expected.x1) << c.kind << " " << c.tick;
        EXPECT_EQ(b.y1, c.expected.y1) << c.kind << " " << c.tick;
        EXPECT_EQ(running(), 1);
    }
}

TEST_F(ScreenWipeTest, AnOpeningWipeEndsAfterItsLengthAndAClosingOneHoldsClosed) {
    call(velm_wipe_start, {10, wipe::kIrisOpening});
    for (int t = 0; t < 11; ++t) {
        call(velm_wipe_update);
    }
    EXPECT_EQ(running(), 0);
    call(velm_wipe_draw);
    EXPECT_TRUE(written().empty()) << "a stopped wipe draws nothing";

    call(velm_wipe_reset);
    call(velm_wipe_start, {10, wipe::kIrisClosing});
    for (int t = 0; t < 25; ++t) {
        call(velm_wipe_update);
    }
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(mem.u16(wipe::kCounter), 25);
    EXPECT_EQ(box().x0, 160.0f);
}

// The counter is compared as a signed halfword: once it passes 32,767 the box is computed from
// -32768 / 10 again, far outside the screen, as the game does.
TEST_F(ScreenWipeTest, AClosedWipesCounterWrapsAndTheBoxIsRecomputedFromIt) {
    call(velm_wipe_start, {10, wipe::kIrisClosing});
    mem.set_u16(wipe::kCounter, 0x7FFF);
    call(velm_wipe_update);
    EXPECT_EQ(mem.u16(wipe::kCounter), 0x8000);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(box().x0), 0xC97008C0u);  // -983180.0
    EXPECT_EQ(box().y1, 983460.0f);
}

TEST_F(ScreenWipeTest, TheNativeStepTakesOverTheTickAndTheScreenIsMarkedOtherwise) {
    call(velm_wipe_start, {10, wipe::kIrisOpening});
    velm_native_screen_wipe_step.install([](std::uint8_t*) { return true; });
    call(velm_wipe_update);
    EXPECT_EQ(mem.u16(wipe::kCounter), 0);
    EXPECT_TRUE(screen_bits.empty());
    velm_native_screen_wipe_step.uninstall();
    call(velm_wipe_reset);
    call(velm_wipe_update);
    EXPECT_EQ(screen_bits, (std::vector<std::uint32_t>{2})) << "marked even while no wipe runs";
}

TEST_F(ScreenWipeTest, TheSetUpLoadsTheMaskAndDrawsInsideTheWipeLayer) {
    call(velm_wipe_start, {10, wipe::kIrisOpening});
    call(velm_wipe_update);
    call(velm_wipe_draw);
    const Words all = written();
    ASSERT_GE(all.size(), 36u);
    const Words setup(all.begin(), all.begin() + 36);
    EXPECT_EQ(setup, (Words{0xE7000000,      0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF,
                            0x00200404,      0xE3001201, 0x00002000, 0xE3001801, 0x00000040, 0xE200001C, 0x005041C8,
                            0xFA000000,      0x000000FF, 0xFC119623, 0xFF2FFFFF, 0xE3001001, 0,          0xFD88000F,
                            kMaskBlock + 16, 0xF5880400, 0x07000000, 0xE6000000, 0,          0xF4000000, 0x0703E07C,
                            0xE7000000,      0,          0xF5800400, 0,          0xF2000000, 0x0007C07C, 0xF2000000,
                            0x0007C07C}));
    EXPECT_EQ(layers, (std::vector<int>{14, -14}));
}

// Iris boxes: texture steps and clipped starts worked by hand (600 px wide: 1024 / 18.75 = 54;
// -560 * 54 >> 7 = -237), fill bands around a box inside the screen.
TEST_F(ScreenWipeTest, TheIrisDrawsTheMaskedWindowAndFillsAroundIt) {
    struct Case {
        std::int16_t x0, y0, x1, y1;
        Words expected;
    };
    const Case cases[] = {
        {130,
         90,
         190,
         150,
         {0xE42F8258, 0x00208168, 0xE1000000, 0x00000000, 0xF1000000, 0x02220222, 0xF6500168, 0x00000000, 0xF65003C0,
          0x00000258, 0xF6208258, 0x00000168, 0xF6500258, 0x002F8168}},
        {-140, -180, 460, 420, {0xE4730690, 0x00000000, 0xE1000000, 0x00ED0130, 0xF1000000, 0x00360036}},
        // No width: 0.01 texels per pixel, a step of 102400 that wraps in its halfwords.
        {160,
         120,
         160,
         120,
         {0xE42801E0, 0x002801E0, 0xE1000000, 0x00000000, 0xF1000000, 0x90009000, 0xF65001E0, 0x00000000, 0xF65003C0,
          0x000001E0, 0xF62801E0, 0x000001E0, 0xF65001E0, 0x002801E0}},
    };
    for (const Case& c : cases) {
        mem.set_u32(kDisplayListPointer, kList);
        call_with_stack(velm_wipe_draw_box,
                        {0, 0, 0, 255, static_cast<std::uint32_t>(c.x0), static_cast<std::uint32_t>(c.y0),
                         static_cast<std::uint32_t>(c.x1), static_cast<std::uint32_t>(c.y1), wipe::kIrisOpening});
        EXPECT_EQ(drawn(), c.expected) << c.x0;
    }
}

TEST_F(ScreenWipeTest, TheLetterboxDrawsFiftyOneBandsFromTransparentToOpaque) {
    call_with_stack(velm_wipe_draw_box, {0x11, 0x22, 0x33, 255, 130, 90, 190, 150, wipe::kLetterboxClosing});
    const Words bands = drawn();
    ASSERT_EQ(bands.size(), 51u * 6);
    // c = 255: the bands at 153 px from the edges, off the screen at the bottom.
    EXPECT_EQ(Words(bands.begin(), bands.begin() + 6),
              (Words{0xFA000000, 0x1122FF00, 0xF65003CC, 0x000003C0, 0xF6500000, 0x00000000}));
    // c = 5: the bands that cover the rest of the screen.
    EXPECT_EQ(Words(bands.end() - 6, bands.end()),
              (Words{0xFA000000, 0x112205FA, 0xF6500174, 0x00000000, 0xF65003C0, 0x0000024C}));
}

}  // namespace screen_wipe_test
