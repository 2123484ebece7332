// The battle's 2D overlay and a bomb shadow's drawing height, read back from the display list the
// routines write: which icon state and alpha each half icon takes, where each half lands along the
// row (8 pixels within a pair, 18 from pair to pair), what an empty entry leaves, and where the
// portraits go and which image addresses they keep.
#include "game/section28/drawing.h"
#include "game/section00/addresses.h"
#include "section28_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace drawing_test {

using namespace section28_test;
namespace s0 = game::section00;

constexpr std::uint32_t kList = 0x80640000;

// The image block planted for an item: a 4-bit image with 16 colours, so its palette follows the
// 16-byte header and its pixels the 32 bytes of palette.
constexpr std::uint32_t kPaletteOffset = 0x10;
constexpr std::uint32_t kPixelsOffset = 0x30;

std::string hex(std::uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

class Drawing : public Section28Test {
protected:
    Drawing() {
        mem.set_u32(s0::kDisplayListPointer, kList);
        next_asset_ = 40;
    }
    // An image item in the next asset record: its index.
    std::uint32_t plant_image() {
        const std::uint32_t index = plant_item(0x500 + static_cast<std::int32_t>(next_asset_));
        const std::uint32_t block = block_of(index);
        mem.set_u8(block + 3, 5);
        mem.set_u16(block + 6, 16);
        return index;
    }
    static std::uint32_t block_of(std::uint32_t index) { return kItemBlocks + 0x100 * index; }
    static std::string pixels_of(std::uint32_t index) { return "image " + hex(block_of(index) + kPixelsOffset); }
    static std::string palette_of(std::uint32_t index) { return "image " + hex(block_of(index) + kPaletteOffset); }

    // The commands written since the start of the list that tell the overlay apart: display-list
    // calls, primitive colours, image addresses (palette, then pixels) and rectangles' upper-left
    // corners in whole pixels.
    std::vector<std::string> commands() const {
        std::vector<std::string> seen;
        for (std::uint32_t at = kList; at < mem.u32(s0::kDisplayListPointer); at += 8) {
            const std::uint32_t w0 = mem.u32(at);
            const std::uint32_t w1 = mem.u32(at + 4);
            switch (w0 >> 24) {
                case 0xDE:
                    seen.push_back("call " + hex(w1));
                    break;
                case 0xFA:
                    seen.push_back("prim " + hex(w1));
                    break;
                case 0xFD:
                    seen.push_back("image " + hex(w1));
                    break;
                case 0xE4:
                    seen.push_back("at " + std::to_string(((w1 >> 12) & 0xFFF) / 4) + "," +
                                   std::to_string((w1 & 0xFFF) / 4));
                    break;
                default:
                    break;
            }
        }
        return seen;
    }
};

TEST_F(Drawing, ALifeRowDrawsEachHalfInItsStateAndKeepsEmptyPlaces) {
    constexpr std::uint32_t p = 2;
    const std::uint32_t left_half = plant_image();
    const std::uint32_t right_half = plant_image();
    mem.set_s16(s28::kLifeIconImages + 4 * p, static_cast<std::int16_t>(left_half));
    mem.set_s16(s28::kLifeIconImages + 4 * p + 2, static_cast<std::int16_t>(right_half));
    mem.set_s16(s28::kLifeRowPlaces + 4 * p, 40);
    mem.set_s16(s28::kLifeRowPlaces + 4 * p + 2, 20);
    // Held left, held right, lost left, lost right, nothing, held left, nothing, lost right.
    const std::int8_t row[8] = {0, 1, 2, 3, -1, 0, -1, 3};
    for (std::uint32_t k = 0; k < 8; ++k) {
        mem.set_s8(s28::kLifeRows + 8 * p + k, row[k]);
    }
    // Another player's row is not read.
    mem.set_s8(s28::kLifeRows + 8 * 1, 0);

    call(velm_s28_draw_life_icons, {p});

    const std::string held = "call 801C8560";
    const std::string lost = "call 801C8500";
    const std::string faded = "prim FFFFFF40";
    const std::vector<std::string> expected = {
        held,
        palette_of(left_half),
        pixels_of(left_half),
        "at 40,20",  //
        held,
        palette_of(right_half),
        pixels_of(right_half),
        "at 48,20",  //
        lost,
        faded,
        palette_of(left_half),
        pixels_of(left_half),
        "at 58,20",
        lost,
        faded,
        palette_of(right_half),
        pixels_of(right_half),
        "at 66,20",
        held,
        palette_of(left_half),
        pixels_of(left_half),
        "at 84,20",  //
        lost,
        faded,
        palette_of(right_half),
        pixels_of(right_half),
        "at 102,20",
    };
    EXPECT_EQ(commands(), expected);
}

TEST_F(Drawing, AnEmptyRowDrawsNothing) {
    for (std::uint32_t k = 0; k < 8; ++k) {
        mem.set_s8(s28::kLifeRows + k, -1);
    }
    call(velm_s28_draw_life_icons, {0});
    EXPECT_EQ(commands(), std::vector<std::string>{});
}

TEST_F(Drawing, TheIconStatesCallTheirListsAndTheFadeKeepsTheAlphaByteOnly) {
    call(velm_s28_dl_icon_held);
    call(velm_s28_dl_icon_lost);
    call(velm_s28_dl_set_prim_white_alpha, {0x12345680});
    call(velm_s28_dl_set_prim_white_alpha, {0});
    EXPECT_EQ(commands(),
              (std::vector<std::string>{"call 801C8560", "call 801C8500", "prim FFFFFF80", "prim FFFFFF00"}));
    EXPECT_EQ(mem.u32(kList), 0xDE000000u);
    EXPECT_EQ(mem.u32(kList + 16), 0xFA000000u);
}

TEST_F(Drawing, EachPortraitGoesToItsPlaceAndKeepsItsImage) {
    std::uint32_t images[4];
    const std::int16_t places[4][2] = {{16, 12}, {90, 12}, {16, 190}, {250, 190}};
    for (std::uint32_t p = 0; p < 4; ++p) {
        images[p] = plant_image();
        mem.set_u32(s28::kPortraitItems + 20 * p, images[p]);
        mem.set_s16(s28::kPortraitPlaces + 4 * p, places[p][0]);
        mem.set_s16(s28::kPortraitPlaces + 4 * p + 2, places[p][1]);
    }
    call(velm_s28_draw_portraits);

    std::vector<std::string> expected;
    for (std::uint32_t p = 0; p < 4; ++p) {
        expected.push_back(palette_of(images[p]));
        expected.push_back(pixels_of(images[p]));
        expected.push_back("at " + std::to_string(places[p][0]) + "," + std::to_string(places[p][1]));
        EXPECT_EQ(mem.u32(s28::kPortraitPixels + 4 * p), block_of(images[p]) + kPixelsOffset) << p;
        EXPECT_EQ(mem.u32(s28::kPortraitPalettes + 4 * p), block_of(images[p]) + kPaletteOffset) << p;
    }
    std::vector<std::string> seen;
    for (const std::string& command : commands()) {
        if (command.rfind("image", 0) == 0 || command.rfind("at", 0) == 0) {
            seen.push_back(command);
        }
    }
    EXPECT_EQ(seen, expected);
}

// A shadow lies on the platforms 5 high while both coordinates' sizes are strictly between 25 and
// 350 (the motion position, not the drawing one); anywhere else it is drawn 30 high, below them.
TEST_F(Drawing, AShadowLiesOnThePlatformsOnlyStrictlyInsideTheirBand) {
    struct Case {
        float x, z;
        std::uint32_t height;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 5}, {-100.0f, 200.0f, 5}, {26.0f, -349.5f, 5},  {-349.5f, -25.5f, 5},
        {25.0f, 100.0f, 30}, {100.0f, -25.0f, 30}, {350.0f, 100.0f, 30}, {100.0f, -350.0f, 30},
        {0.0f, 0.0f, 30},    {400.0f, 100.0f, 30}, {100.0f, 10.0f, 30},  {-24.75f, -24.75f, 30},
    };
    constexpr std::uint32_t kShadow = 0x80500000;
    for (const Case& c : cases) {
        mem.set_f32(kShadow + 0x00, 100.0f);  // the drawing position, on the band
        mem.set_f32(kShadow + 0x08, 100.0f);
        mem.set_f32(kShadow + 0x9C, c.x);
        mem.set_f32(kShadow + 0xA0, 1000.0f);
        mem.set_f32(kShadow + 0xA4, c.z);
        EXPECT_EQ(call(velm_s28_shadow_draw_height, {kShadow}).v0(), c.height) << c.x << ", " << c.z;
    }
}

// With every record free, none of the 3D draws writes a command or moves a drawing position.
TEST_F(Drawing, FreeRecordsAreNeitherDrawnNorMoved) {
    const auto record = [](std::uint32_t k) { return s0::objects::record(k); };
    for (std::uint32_t k = 0; k < 70; ++k) {
        mem.set_u32(record(k) + 0x94, 0);
        mem.set_f32(record(k) + 0x00, 1.5f);
        mem.set_f32(record(k) + 0x04, 2.5f);
        mem.set_f32(record(k) + 0x08, 3.5f);
        mem.set_f32(record(k) + 0x9C, 100.0f);
        mem.set_f32(record(k) + 0xA0, 200.0f);
        mem.set_f32(record(k) + 0xA4, 300.0f);
    }
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        call(velm_s28_draw_arena, {pass});
        call(velm_s28_draw_flying_objects, {pass});
        for (std::uint32_t p = 0; p < 4; ++p) {
            call(velm_s28_draw_actor, {p, pass});
            call(velm_s28_draw_actor_shadow, {p, pass});
        }
    }
    EXPECT_EQ(mem.u32(s0::kDisplayListPointer), kList);
    for (std::uint32_t k = 0; k < 70; ++k) {
        EXPECT_EQ(mem.f32(record(k) + 0x00), 1.5f) << k;
        EXPECT_EQ(mem.f32(record(k) + 0x04), 2.5f) << k;
        EXPECT_EQ(mem.f32(record(k) + 0x08), 3.5f) << k;
    }
}

}  // namespace drawing_test
