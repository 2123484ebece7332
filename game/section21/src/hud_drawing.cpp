// The HUD drawing. Positions come from the section's tables, one entry a player (a view for the
// countdown). Two displays count down as they are drawn, the lap display and the last countdown
// picture's fade; only the first frame after a game tick moves their counters, and a later frame
// draws them as that one left them, so they last as long at any display rate.
#include "game/section21/hud_drawing.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/image_draw.h"
#include "game/section00/point_tables.h"
#include "game/section00/render_state.h"
#include "game/section02/menu_frame.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "game/section21/addresses.h"
#include "game/section21/hud_state.h"
#include "game/section21/race_state.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

using namespace game::section21;
namespace s20 = game::section20;

namespace hud_drawing {

// Screen positions, per player i (per view j for the countdown).
constexpr std::uint32_t kIconAt = 0x801CC4F4;            // s16 x, s16 y
constexpr std::uint32_t kBestLapDigitsAt = 0x801CC57C;   // s32 x, s32 y
constexpr std::uint32_t kRaceTimeDigitsAt = 0x801CC59C;  // s32 x, s32 y
constexpr std::uint32_t kLapDigitsAt = 0x801CC5BC;       // s32 x, s32 y
constexpr std::uint32_t kFinishedLabelAt = 0x801CC5DC;
constexpr std::uint32_t kFinishedSecondLabelAt = 0x801CC5FC;
constexpr std::uint32_t kLapLabelAt = 0x801CC61C;
constexpr std::uint32_t kLapSecondLabelAt = 0x801CC63C;
constexpr std::uint32_t kLastLapLabelAt = 0x801CC65C;
constexpr std::uint32_t kLapsLeftAt = 0x801CC67C;
constexpr std::uint32_t kPositionAt = 0x801CC69C;           // s16 x, s16 y
constexpr std::uint32_t kPlaceAt = 0x801CC6AC;              // s16 x, s16 y
constexpr std::uint32_t kNotFinishedAt = kPlaceAt + 4 * 4;  // s16 x, s16 y, after the four places
constexpr std::uint32_t kCountdownAt = 0x801CC6DC;          // s32 x, s32 y
// What the icon draw leaves of player i's icon: its texels and its palette.
constexpr std::uint32_t kIconTexels = 0x801CCD70;
constexpr std::uint32_t kIconPalette = 0x801CCA28;

// The widescreen layers the HUD's items sit in.
constexpr std::uint32_t kSideLayer = 17;
constexpr std::uint32_t kEdgeLayer = 18;
constexpr std::uint32_t kCountdownLayer = 20;

constexpr std::uint32_t kCellAdvance = 12;
constexpr std::uint32_t kDigitCells = 6;
constexpr std::uint32_t kCourseAlpha = 128;
constexpr std::int32_t kLapFlashAlphaStep = 10;
constexpr std::int32_t kOpaque = 255;
constexpr std::int16_t kGoAlphaFull = 400;
constexpr std::int16_t kGoAlphaStep = 10;
constexpr std::int16_t kLastStage = 3;
constexpr std::int16_t kStages = 4;
constexpr float kGrowFull = 24.0f;
constexpr std::int32_t kGrowRest = 24;

struct ScreenPoint {
    float x;
    float y;
};
using game::section00::first_frame_since_tick;

using game::section00::velm_screen_point;
using game::section00::velm_screen_point32;

ScreenPoint short_entry(const GuestMemory& mem, std::uint32_t table, std::int32_t i) {
    const velm_screen_point entry{mem, table + velm_screen_point::kSize * static_cast<std::uint32_t>(i)};
    return {static_cast<float>(entry.x), static_cast<float>(entry.y)};
}
ScreenPoint word_entry(const GuestMemory& mem, std::uint32_t table, std::int32_t i) {
    const velm_screen_point32 entry{mem, table + velm_screen_point32::kSize * static_cast<std::uint32_t>(i)};
    return {static_cast<float>(entry.x), static_cast<float>(entry.y)};
}

// `draw` inside the widescreen layer `code`, whose placement follows x in f12.
template <typename Draw>
void in_layer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t code, float x, Draw&& draw) {
    guest_set_fpr_s(ctx, 12, x);
    velm_native_widescreen_layer_begin(rdram, ctx, code);
    draw();
    velm_native_widescreen_layer_end(rdram, ctx, code);
}

void shade(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode); }

void translucent(std::uint8_t* rdram, guest_context* ctx, std::uint32_t alpha) {
    GuestCall{rdram, ctx}.arg(alpha).call(velm_dl_set_prim_alpha_mode);
}

void digit(std::uint8_t* rdram, guest_context* ctx, guest_func strip, ScreenPoint at, std::int32_t cell,
           float scale = 1.0f) {
    GuestCall{rdram, ctx}
        .f12(at.x)
        .f14(at.y)
        .arg_float_bits(scale)
        .arg_float_bits(scale)
        .arg(static_cast<std::uint32_t>(cell))
        .call(strip);
}

void picture_in_layer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t code, ScreenPoint at, std::uint32_t width,
                      const HudPicture& picture) {
    constexpr std::uint32_t kLabelHeight = 12;
    in_layer(rdram, ctx, code, at.x, [&] { s20::draw_picture(rdram, ctx, at.x, at.y, width, kLabelHeight, picture); });
}

// Six small digit cells of the row at `row` from `at`, each in its own side layer.
void digit_row(std::uint8_t* rdram, guest_context* ctx, std::uint32_t row, ScreenPoint at) {
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < kDigitCells; ++k) {
        const ScreenPoint cell{at.x + static_cast<float>(kCellAdvance * k), at.y};
        in_layer(rdram, ctx, kSideLayer, cell.x,
                 [&] { digit(rdram, ctx, velm_minigame_small_digits_draw, cell, mem.s16(row + 2 * k)); });
    }
}

// Word `i` of one of the HUD's picture word arrays.
HudPicture picture_of(const HudPicture& first, std::uint32_t i) {
    return {first.asset + 4 * i, first.texels + 4 * i, first.palette + 4 * i};
}

// The icon of a player by phase, place and position: 0 before the race, 2 leading or first,
// 1 last or beyond the places, 3 second or third, 4 in between while racing.
std::uint32_t icon_of(std::int16_t phase, const velm_s21_player& racer) {
    const std::int16_t place = racer.place;
    if (phase < 2) {
        return 0;
    }
    if (place == 0) {
        const std::int16_t position = racer.position;
        return position == 1 ? 2 : position == 4 ? 1 : 4;
    }
    if (place == 1) {
        return 2;
    }
    return place == 2 || place == 3 ? 3 : 1;
}

}  // namespace hud_drawing

void velm_s21_draw_course_image(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_drawing;
    shade(rdram, ctx);
    translucent(rdram, ctx, kCourseAlpha);
    const std::int16_t course = GuestMemory{rdram}.s16(kCourse);
    if (course < 0 || course >= kCourseCount) {
        return;
    }
    constexpr std::uint32_t kSide = 64;
    s20::draw_picture(rdram, ctx, 128.0f, course == 2 ? 92.0f : 88.0f, kSide, kSide, kCoursePicture);
}

void velm_s21_draw_times(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_drawing;
    const GuestMemory mem{rdram};
    shade(rdram, ctx);
    for (std::uint32_t k = 0; k < kDigitCells; ++k) {
        digit(rdram, ctx, velm_minigame_small_digits_draw, {124.0f + static_cast<float>(kCellAdvance * k), 16.0f},
              mem.s16(kRaceClockDigits + 2 * k));
    }
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        const velm_s21_player racer = player(mem, i);
        const std::uint32_t row = kDigitRowSize * static_cast<std::uint32_t>(i);
        shade(rdram, ctx);
        const std::uint16_t place = static_cast<std::uint16_t>(racer.place);
        if (place >= 1 && place <= 4) {
            picture_in_layer(rdram, ctx, kSideLayer, word_entry(mem, kFinishedLabelAt, i), 40, kFinishedLabel);
            picture_in_layer(rdram, ctx, kSideLayer, word_entry(mem, kFinishedSecondLabelAt, i), 40,
                             kFinishedSecondLabel);
            const ScreenPoint best = word_entry(mem, kBestLapDigitsAt, i);
            const ScreenPoint total = word_entry(mem, kRaceTimeDigitsAt, i);
            for (std::uint32_t k = 0; k < kDigitCells; ++k) {
                const ScreenPoint best_cell{best.x + static_cast<float>(kCellAdvance * k), best.y};
                in_layer(rdram, ctx, kSideLayer, best_cell.x, [&] {
                    digit(rdram, ctx, velm_minigame_small_digits_draw, best_cell, mem.s16(kLapDigits + row + 2 * k));
                });
                const ScreenPoint total_cell{total.x + static_cast<float>(kCellAdvance * k), total.y};
                in_layer(rdram, ctx, kSideLayer, total_cell.x, [&] {
                    digit(rdram, ctx, velm_minigame_small_digits_draw, total_cell,
                          mem.s16(kRaceTimeDigits + row + 2 * k));
                });
            }
            continue;
        }
        if (racer.lap_flash == 0) {
            continue;
        }
        const auto flash = static_cast<std::int16_t>(racer.lap_flash - 1);
        if (first_frame_since_tick(mem)) {
            racer.lap_flash = flash;
        }
        const std::int32_t alpha = kLapFlashAlphaStep * flash;
        if (alpha < kOpaque) {
            translucent(rdram, ctx, static_cast<std::uint32_t>(alpha) & 0xFF);
        }
        digit_row(rdram, ctx, kLapDigits + row, word_entry(mem, kLapDigitsAt, i));
        const std::int16_t laps_left = racer.laps_left;
        if (laps_left < 2) {
            picture_in_layer(rdram, ctx, kSideLayer, word_entry(mem, kLastLapLabelAt, i), 64, kLastLapLabel);
        } else {
            picture_in_layer(rdram, ctx, kSideLayer, word_entry(mem, kLapLabelAt, i), 40, kLapLabel);
            const ScreenPoint left = word_entry(mem, kLapsLeftAt, i);
            in_layer(rdram, ctx, kSideLayer, left.x,
                     [&] { digit(rdram, ctx, velm_minigame_large_digits2_draw, left, laps_left); });
        }
        picture_in_layer(rdram, ctx, kSideLayer, word_entry(mem, kLapSecondLabelAt, i), 40, kLapSecondLabel);
    }
}

void velm_s21_draw_places(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_drawing;
    const GuestMemory mem{rdram};
    shade(rdram, ctx);
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        const velm_s21_player racer = player(mem, i);
        const std::int16_t place = racer.place;
        if (place == 0) {
            const ScreenPoint at = short_entry(mem, kPositionAt, i);
            in_layer(rdram, ctx, kEdgeLayer, at.x,
                     [&] { digit(rdram, ctx, velm_minigame_medium_digits_draw, at, racer.position); });
        } else if (place == kPlaceDidNotFinish) {
            const ScreenPoint at = short_entry(mem, kNotFinishedAt, i);
            in_layer(rdram, ctx, kSideLayer, at.x, [&] {
                GuestCall{rdram, ctx}.f12(at.x).f14(at.y).call(velm_minigame_draw_label_image);
            });
        } else {
            // The digit grows from its bottom-left corner: 1.0 at 24, 4/3 at 32.
            const std::int32_t grow = mem.s16(kPlaceGrow + 2 * static_cast<std::uint32_t>(i));
            const velm_screen_point entry{mem, kPlaceAt + velm_screen_point::kSize * static_cast<std::uint32_t>(i)};
            const ScreenPoint at{static_cast<float>(entry.x), static_cast<float>(entry.y - (grow - kGrowRest))};
            const float scale = static_cast<float>(grow) / kGrowFull;
            in_layer(rdram, ctx, kEdgeLayer, at.x,
                     [&] { digit(rdram, ctx, velm_minigame_large_digits2_draw, at, place, scale); });
        }
    }
}

void velm_s21_draw_countdown(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_drawing;
    const GuestMemory mem{rdram};
    if (mem.s16(kPhase) <= 0) {
        return;
    }
    shade(rdram, ctx);
    const std::int16_t stage = mem.s16(kCountdownStage);
    std::int16_t alpha = kGoAlphaFull;
    if (stage >= kLastStage) {
        alpha = static_cast<std::int16_t>(mem.u16(kGoAlpha) - kGoAlphaStep);
        if (alpha < 0) {
            alpha = 0;
        }
        if (alpha >= 1 && alpha <= 254) {
            translucent(rdram, ctx, static_cast<std::uint32_t>(alpha));
        }
    }
    if (first_frame_since_tick(mem)) {
        mem.set_u16(kGoAlpha, static_cast<std::uint16_t>(alpha));
    }
    // A stage outside the four pictures (the countdown never leaves them) draws nothing rather
    // than a word past their table.
    if ((stage == kLastStage && alpha < 1) || stage < 0 || stage >= kStages) {
        return;
    }
    constexpr std::uint32_t kWidth = 56;
    constexpr std::uint32_t kHeight = 22;
    const HudPicture picture = picture_of(kCountdownPictures, static_cast<std::uint32_t>(stage));
    for (std::int32_t j = 0; j < kPlayerCount; ++j) {
        const ScreenPoint at = word_entry(mem, kCountdownAt, j);
        in_layer(rdram, ctx, kCountdownLayer, at.x,
                 [&] { s20::draw_picture(rdram, ctx, at.x, at.y, kWidth, kHeight, picture); });
    }
}

// The marker's centre is the player's start-of-tick place, 1/200 of the course's, around the
// screen's centre, rounded toward zero to whole pixels.
void velm_s21_draw_map_markers(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_drawing;
    const GuestMemory mem{rdram};
    shade(rdram, ctx);
    constexpr std::uint32_t kSide = 8;
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        const velm_s21_player racer = player(mem, i);
        const float px = racer.prev_x;
        const float pz = racer.prev_z;
        const std::int32_t x = guest_trunc_w(px / 200.0f + 160.0f - 4.0f);
        const std::int32_t y = guest_trunc_w(pz / 200.0f + 120.0f - 4.0f);
        s20::draw_picture(rdram, ctx, static_cast<float>(x), static_cast<float>(y), kSide, kSide,
                          picture_of(kMarkerPictures, static_cast<std::uint32_t>(i)));
    }
}

void velm_s21_draw_player_icons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_drawing;
    const GuestMemory mem{rdram};
    const std::int16_t phase = mem.s16(kPhase);
    constexpr std::uint32_t kSide = 24;
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        const std::uint32_t k = icon_of(phase, player(mem, i));
        shade(rdram, ctx);
        const auto n = static_cast<std::uint32_t>(i);
        const std::uint32_t block = s20::asset_data(mem, mem.u32(kIconAssets + 4 * (kIconsPerPlayer * n + k)));
        const std::uint32_t texels = s20::image_pixels(rdram, ctx, block);
        mem.set_u32(kIconTexels + 4 * n, texels);
        const std::uint32_t palette = s20::image_palette(rdram, ctx, block);
        mem.set_u32(kIconPalette + 4 * n, palette);
        const ScreenPoint at = short_entry(mem, kIconAt, i);
        in_layer(rdram, ctx, kEdgeLayer, at.x, [&] {
            s20::draw_picture(rdram, ctx, at.x, at.y, kSide, kSide, mem.u32(kIconTexels + 4 * n),
                              mem.u32(kIconPalette + 4 * n));
        });
    }
}
