// What section 29 shows beyond its objects: the score's sign image left of the leading digit and
// the gain's left of its digit, only from the play on, the gain flag cleared by the display; and
// the penalty numbers' label and objects in the last 40 frames of the walk-in only.
#include "game/section29/score_display.h"
#include "../section27/drawn_objects.h"
#include "formats/display_list.h"
#include "game/section00/frame_build.h"
#include "game/section00/resource_manager.h"
#include "game/section29/addresses.h"
#include "game/section29/scene.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace score_display_test {

using namespace section29_test;
using namespace game::section29;
namespace s0 = game::section00;

constexpr std::uint32_t kBlocks = 0x80700000;  // asset a's image block at + 0x100 a
constexpr std::uint32_t kBlockStride = 0x100;
constexpr std::uint32_t kSignAsset = 7;
constexpr std::uint32_t kLabelAsset = 8;

// An image drawn through the kernel's image draw: its asset (from its pixels), place and size.
struct DrawnImage {
    std::uint32_t asset;
    float x;
    float y;
    std::int32_t width;
    std::int32_t height;
    bool operator==(const DrawnImage&) const = default;
};
std::vector<DrawnImage>& drawn() {
    static std::vector<DrawnImage> images;
    return images;
}

// The four digit strips' texels words of the framework (small 1 and 2, medium 1 and 2), each
// planted with a strip number of its own.
constexpr std::uint32_t kStripTexels[] = {0x801C34B4, 0x801C3400, 0x801C3398, 0x801C3340};
constexpr std::uint32_t strip_texels(std::uint32_t strip) { return 0x80500000 + 0x1000 * strip; }
constexpr std::uint32_t kCellSides[] = {12, 12, 16, 16};

// A digit cell the display list shows: its strip (0 small 1, 1 small 2, 2 medium 1, 3 medium 2),
// its cell and its place's x.
struct DrawnDigit {
    std::uint32_t strip;
    std::uint32_t cell;
    float x;
    bool operator==(const DrawnDigit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DrawnDigit& d) {
    return out << "{strip " << d.strip << ", cell " << d.cell << ", x " << d.x << "}";
}

// Player p's digits: hundreds, tens and units 20 pixels apart from x = 100 + 80 p, at y = 12 + p;
// its gain digit at (150 + 80 p, 40).
constexpr float digit_x(std::uint32_t p, std::uint32_t k) { return 100.0f + 80.0f * p + 20.0f * k; }
constexpr float digit_y(std::uint32_t p) { return 12.0f + p; }
constexpr float gain_x(std::uint32_t p) { return 150.0f + 80.0f * p; }

class Section29Display : public Section29Test {
protected:
    Section29Display() {
        drawn().clear();
        twin_drawn_objects::watch_drawn_objects(mem, [&](std::uint32_t at, auto body) { stand_in(at, body); });
        for (std::uint32_t a = 0; a < 16; ++a) {
            // Blocks with 16 palette entries: the palette at + 16, the pixels at + 48.
            const std::uint32_t block = kBlocks + kBlockStride * a;
            mem.set_u8(block + 3, 5);
            mem.set_u16(block + 6, 16);
            s0::asset_records(mem)[a].data = block;
        }
        mem.set_u32(kSignImage, kSignAsset);
        mem.set_u32(kLabelImage, kLabelAsset);
        for (std::uint32_t p = 0; p < 4; ++p) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                mem.set_s32(kScoreDigitPlaces + 24 * p + 8 * k, static_cast<std::int32_t>(digit_x(p, k)));
                mem.set_s32(kScoreDigitPlaces + 24 * p + 8 * k + 4, static_cast<std::int32_t>(digit_y(p)));
            }
            mem.set_s32(kGainDigitPlaces + 8 * p, static_cast<std::int32_t>(gain_x(p)));
            mem.set_s32(kGainDigitPlaces + 8 * p + 4, 40);
        }
        mem.set_s32(kLabelPlace, 116);
        mem.set_s32(kLabelPlace + 4, 56);
        for (std::uint32_t strip = 0; strip < 4; ++strip) {
            mem.set_u32(kStripTexels[strip], strip_texels(strip));
        }
        velm_native_localized_image_hook.install([](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            const std::uint32_t asset = (args.u32(6) - kBlocks - 48) / kBlockStride;
            drawn().push_back({asset, args.f12(), args.f14(), args.s32(2), args.s32(3)});
            return true;
        });
    }
    velm_s29_player_record player(std::uint32_t p) const { return {mem, player_address(p)}; }
    // The digits the display list holds from its start: each one's texels' image names its strip,
    // its tile load's upper-left s (two units a texel, the texels loaded as 8-bit pairs) its cell, and its
    // rectangle's upper-left x (10.2) its place.
    std::vector<DrawnDigit> digits() const {
        namespace gbi = formats::gbi;
        std::vector<DrawnDigit> shown;
        std::uint32_t strip = 0;
        std::uint32_t cell = 0;
        for (std::uint32_t at = twin_drawn_objects::kList; at < mem.u32(s0::kDisplayListPointer); at += 8) {
            const std::uint32_t w0 = mem.u32(at);
            const std::uint32_t w1 = mem.u32(at + 4);
            const std::uint32_t opcode = w0 >> 24;
            // The palette's load is a texture image too, from the palette's address.
            if (opcode == gbi::op::kSetTextureImage && w1 >= strip_texels(0) && w1 < strip_texels(4)) {
                strip = (w1 - strip_texels(0)) / 0x1000;
            } else if (opcode == gbi::op::kLoadTile) {
                cell = gbi::TileCoordinates::Uls::get(w0) / (2 * kCellSides[strip]);
            } else if (opcode == gbi::op::kTextureRectangle) {
                shown.push_back({strip, cell, static_cast<float>(gbi::Rectangle::UpperLeftX::get(w1)) / 4.0f});
            }
        }
        return shown;
    }
    std::vector<DrawnImage> images(guest_func routine, std::initializer_list<std::uint32_t> args = {}) {
        drawn().clear();
        twin_drawn_objects::modes().clear();
        call(routine, args);
        return drawn();
    }
};

TEST_F(Section29Display, TheSignStandsLeftOfTheLeadingDigitOfANegativeScore) {
    struct Case {
        std::int16_t score;
        std::optional<std::uint32_t> leading;  // 0 hundreds, 1 tens, 2 units
    };
    const Case cases[] = {
        {0, std::nullopt},   {-5, 2},          {-9, 2}, {-10, 1}, {-37, 1}, {-99, 1}, {-100, 0}, {-105, 0},
        {105, std::nullopt}, {7, std::nullopt}};
    mem.set_s32(kPhase, 2);
    for (const Case& c : cases) {
        player(1).score = c.score;
        const std::vector<DrawnImage> shown = images(velm_s29_score_draw, {1});
        if (!c.leading) {
            EXPECT_TRUE(shown.empty()) << c.score;
            continue;
        }
        const DrawnImage sign{kSignAsset, digit_x(1, *c.leading) - 12.0f, digit_y(1), 16, 16};
        EXPECT_EQ(shown, std::vector<DrawnImage>{sign}) << c.score;
    }
}

TEST_F(Section29Display, TheGainsSignShowsWhileItsFramesLast) {
    struct Case {
        std::int16_t frames;
        std::int16_t gain;
        bool sign;
    };
    mem.set_s32(kPhase, 3);
    for (const Case& c : {Case{3, -3, true}, Case{1, -9, true}, Case{3, 0, false}, Case{3, 4, false},
                          Case{0, -3, false}, Case{-1, -3, false}}) {
        player(2).gain_frames = c.frames;
        player(2).last_gain = c.gain;
        const std::vector<DrawnImage> shown = images(velm_s29_score_draw, {2});
        const std::vector<DrawnImage> expected =
            c.sign ? std::vector<DrawnImage>{{kSignAsset, gain_x(2) - 10.0f, 40.0f, 16, 16}}
                   : std::vector<DrawnImage>{};
        EXPECT_EQ(shown, expected) << c.frames << " " << c.gain;
    }
}

TEST_F(Section29Display, BeforeThePlayNothingShowsAndTheGainFlagSurvives) {
    for (const std::int32_t phase : {0, 1, 2, 4}) {
        mem.set_s32(kPhase, phase);
        player(0).score = -5;
        player(0).gain_flag = 1;
        const bool shows = phase >= 2;
        EXPECT_EQ(images(velm_s29_score_draw, {0}).size(), shows ? 1u : 0u) << phase;
        EXPECT_EQ(player(0).gain_flag, shows ? 0 : 1) << phase;
    }
}

TEST_F(Section29Display, ThePenaltyNumbersShowInTheWalkInsLastFortyFrames) {
    struct Case {
        std::int32_t phase;
        std::int16_t counter;
        bool shown;
    };
    for (std::uint32_t n = 64; n < 67; ++n) {
        s0::velm_object_record{mem, s0::objects::record(n)}.state = 1;
    }
    const DrawnImage label{kLabelAsset, 116.0f, 56.0f, 88, 12};
    for (const Case& c : {Case{0, 41, false}, Case{0, 40, true}, Case{0, 0, true}, Case{0, -3, true},
                          Case{1, 20, false}, Case{2, 0, false}}) {
        mem.set_s32(kPhase, c.phase);
        mem.set_s16(kPhaseCounter, c.counter);
        const std::vector<DrawnImage> shown = images(velm_s29_penalty_numbers_draw);
        EXPECT_EQ(shown, c.shown ? std::vector<DrawnImage>{label} : std::vector<DrawnImage>{}) << c.counter;
        EXPECT_EQ(twin_drawn_objects::modes(),
                  c.shown ? std::vector<std::uint32_t>(3, 1) : std::vector<std::uint32_t>{})
            << c.phase << " " << c.counter;
    }
    // A free record hides the numbers after it.
    s0::velm_object_record{mem, s0::objects::record(65)}.state = 0;
    mem.set_s32(kPhase, 0);
    mem.set_s16(kPhaseCounter, 12);
    images(velm_s29_penalty_numbers_draw);
    EXPECT_EQ(twin_drawn_objects::modes(), std::vector<std::uint32_t>{1});
}

// The DRAW process: the shared panels once with the objects' own matrices, then the two passes
// of the stage, figures and companions (the cursors only in play, no throw in flight), then the
// penalty numbers in the walk-in's last frames.
TEST_F(Section29Display, TheDrawShowsThePanelsOnceAndTheFiguresInBothPasses) {
    for (std::uint32_t n = 0; n < twin_drawn_objects::kRecords; ++n) {
        s0::velm_object_record{mem, s0::objects::record(n)}.state = 1;
    }
    mem.set_s32(kPhase, 0);
    mem.set_s16(kPhaseCounter, 40);
    images(velm_s29_draw);
    std::vector<std::uint32_t> expected(36, 1);
    for (const std::uint32_t pass : {1u, 2u}) {
        expected.insert(expected.end(), 9, pass);
    }
    expected.insert(expected.end(), 3, 1);
    EXPECT_EQ(twin_drawn_objects::modes(), expected);
}

// The score's digits from the small strips, the second for a score of 0 or more; the tens shown
// from 10 on and the hundreds from 100 on; the gain's one digit from the medium strips, the first
// for a gain of 0 or less.
TEST_F(Section29Display, TheScoreAndTheGainShowTheirDigitsFromTheirStrips) {
    struct Case {
        std::int16_t score;
        std::int16_t gain_frames;
        std::int16_t gain;
        std::vector<DrawnDigit> digits;
    };
    const float units = digit_x(0, 2);
    const float tens = digit_x(0, 1);
    const float hundreds = digit_x(0, 0);
    const Case cases[] = {
        {0, 0, 0, {{1, 0, units}}},
        {-5, 0, 0, {{0, 5, units}}},
        {37, 0, 0, {{1, 7, units}, {1, 3, tens}}},
        {-37, 0, 0, {{0, 7, units}, {0, 3, tens}}},
        {100, 0, 0, {{1, 0, units}, {1, 0, tens}, {1, 1, hundreds}}},
        {105, 0, 0, {{1, 5, units}, {1, 0, tens}, {1, 1, hundreds}}},
        {-240, 0, 0, {{0, 0, units}, {0, 4, tens}, {0, 2, hundreds}}},
        {6, 3, 4, {{1, 6, units}, {3, 4, gain_x(0)}}},
        {6, 3, 0, {{1, 6, units}, {2, 0, gain_x(0)}}},
        {6, 3, -3, {{1, 6, units}, {2, 3, gain_x(0)}}},
        {6, 0, -3, {{1, 6, units}}},
    };
    mem.set_s32(kPhase, 2);
    for (const Case& c : cases) {
        player(0).score = c.score;
        player(0).gain_frames = c.gain_frames;
        player(0).last_gain = c.gain;
        mem.set_u32(s0::kDisplayListPointer, twin_drawn_objects::kList);
        images(velm_s29_score_draw, {0});
        EXPECT_EQ(digits(), c.digits) << c.score << " " << c.gain_frames << " " << c.gain;
    }
}

}  // namespace score_display_test
