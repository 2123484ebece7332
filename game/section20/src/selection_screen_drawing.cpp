// The minigame selection screen's drawing. It keeps no state: each frame it reads what the update
// left. The arrows and markers move with the bob pulse, which between ticks the native frame's
// value stands in for.
#include "game/section20/selection_screen_drawing.h"

#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/menu_frame.h"
#include "game/section20/minigame_sprites.h"
#include "game/section20/selection_screen.h"
#include "game/section20/selection_words.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/minigames.h"
#include "screen_steps.h"

#include <array>

namespace s0 = game::section00;
using namespace game::section20;
using namespace game::section20::mode37;

namespace selection_screen_drawing {

// Section data: per entry {title, price line} string addresses.
// Alias: velm_mode37_entry_texts.
constexpr std::uint32_t kEntryTexts = 0x801C2520;
constexpr std::uint32_t kRecordTimeLimit = 6000;  // 5:00.0
constexpr std::uint32_t kDigitSlots = 50;         // digits 0..9, then the separator
constexpr std::uint32_t kDigitCount = 6;

// The bob pulse, as the native frame shows it between ticks.
double bob(std::uint8_t* rdram) {
    if (velm_native_minigame_frame_value_active() != 0) {
        return velm_native_minigame_frame_value(rdram, kBob);
    }
    return GuestMemory{rdram}.s32(kBob);
}

float pixel(double position) { return static_cast<float>(guest_trunc_w(position)); }

void slot(std::uint8_t* rdram, guest_context* ctx, std::int32_t n, float x, float y, std::uint32_t mode = 0) {
    draw_slot(rdram, ctx, kImageSlots, n, x, y, mode);
}

void text(std::uint8_t* rdram, guest_context* ctx, std::uint32_t string, std::int32_t x, std::int32_t y) {
    GuestCall{rdram, ctx}.arg(string).arg(x).arg(y).call_at(game::section01::fn::velm_text_draw_string);
}

void frame(std::uint8_t* rdram, guest_context* ctx, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
           std::uint32_t y1) {
    GuestCall{rdram, ctx}.arg(1u).arg(x0).arg(y0).arg(x1).arg(y1).call_at(game::section01::fn::velm_window_draw_frame);
}

// A marker moving with the pulse: base - pulse x factor, from the section's doubles.
double marker(GuestMemory mem, double pulse, std::uint32_t base, std::uint32_t factor) {
    return mem.f64(base) - pulse * mem.f64(factor);
}

// Lines of text at x 168, 12 pixels apart from y 56, from a table of string addresses.
void lines(std::uint8_t* rdram, guest_context* ctx, std::uint32_t table, std::uint32_t count) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < count; ++i) {
        text(rdram, ctx, mem.u32(table + 4 * i), 168, static_cast<std::int32_t>(56 + 12 * i));
    }
}

// The record time in the game-state halfword, or 5:00.0 where none is kept.
void record_digits(std::uint8_t* rdram, guest_context* ctx, std::uint32_t halfword) {
    GuestCall{rdram, ctx}.call(velm_mode37_digits_reset);
    const std::uint32_t time =
        GuestCall{rdram, ctx}.arg(halfword).call_at(game::section01::fn::velm_game_halfword_get).v0() & 0xFFFF;
    if (time < kRecordTimeLimit) {
        GuestCall{rdram, ctx}.arg(time).call(velm_mode37_time_to_digits);
    }
}

std::uint32_t digit(GuestMemory mem, std::uint32_t k) { return static_cast<std::uint16_t>(time_digits(mem).glyphs[k]); }

void picture(std::uint8_t* rdram, guest_context* ctx, float x, float y) {
    slot(rdram, ctx, current_entry(GuestMemory{rdram}).picture, x, y, 1);
}

void title(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_mode37_entry_record entry = current_entry(mem);
    text(rdram, ctx, mem.u32(kEntryTexts + 8 * mem.u32(kCursor)), entry.title_x, entry.title_y);
}

void white_alpha(std::uint8_t* rdram, guest_context* ctx, std::uint32_t word) {
    GuestCall{rdram, ctx}.arg(GuestMemory{rdram}.u32(word) & 0xFF).call(velm_menu_dl_set_prim_white_alpha);
}

// The picture area of a locked entry under a translucent black rectangle, (96, 64) to (224, 160).
void dim_picture(GuestMemory mem) {
    s0::dl_append(mem, s0::gbi::kPipeSync, 0);
    s0::dl_append(mem, s0::gbi::kOtherModeCycleType, s0::gbi::kCycleOne);
    s0::dl_append(mem, s0::gbi::kGeometryClearShading, 0);
    s0::dl_append(mem, s0::gbi::kGeometrySet, s0::gbi::kGeometryShadedRect);
    s0::dl_append(mem, s0::gbi::kSetCombine, s0::gbi::kCombinePrimitive);
    s0::dl_append(mem, s0::gbi::kOtherModeRender, s0::gbi::kRenderTranslucentSurface);
    s0::dl_append(mem, s0::gbi::kSetPrimColor, 150);
    s0::dl_append(mem, s0::gbi::kFillRect | formats::gbi::rectangle_corner(224, 160),
                  formats::gbi::rectangle_corner(96, 64));
}

// The heading lines of the information panel for cursors 1..8: {string, y}, 0 ending a row.
struct Heading {
    std::uint32_t string;
    std::int32_t y;
};
constexpr std::array<std::array<Heading, 4>, 8> kHeadings{{
    {{{0x801C313C, 162}, {0x801C314C, 180}, {0x801C314C, 198}}},
    {{{0x801C3154, 167}, {0x801C3154, 193}}},
    {{{0x801C313C, 162}, {0x801C3164, 180}, {0x801C3174, 198}}},
    {{{0x801C3180, 156}, {0x801C3190, 172}, {0x801C31A0, 188}, {0x801C31B0, 204}}},
    {{{0x801C31C0, 180}}},
    {{}},
    {{{0x801C3180, 162}, {0x801C31D0, 180}, {0x801C31E0, 198}}},
    {{{0x801C313C, 162}, {0x801C314C, 180}, {0x801C314C, 198}}},
}};
// The information lines of cursors 1..8: their table and count.
struct InfoLines {
    std::uint32_t table;
    std::uint32_t count;
};
constexpr std::array<InfoLines, 8> kInfoLines{{{0x801C2C98, 8},
                                               {0x801C2D58, 7},
                                               {0x801C2E1C, 8},
                                               {0x801C2ECC, 7},
                                               {0x801C2F78, 8},
                                               {0, 0},
                                               {0x801C3028, 8},
                                               {0x801C3108, 8}}};

}  // namespace selection_screen_drawing

void velm_mode37_draw_select(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen_drawing;
    const GuestMemory mem{rdram};
    const double pulse = bob(rdram);
    slot(rdram, ctx, 38, 24.0f, 21.0f);
    frame(rdram, ctx, 80, 52, 240, 172);
    frame(rdram, ctx, 32, 180, 288, 220);
    GuestCall{rdram, ctx}.call(velm_mode37_call_list_a);
    slot(rdram, ctx, 48, pixel(62.0 - pulse), 102.0f);
    slot(rdram, ctx, 49, pixel(240.0 + pulse), 102.0f);
    picture(rdram, ctx, 96.0f, 64.0f);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    title(rdram, ctx);
    switch (mem.s32(kConfirmState)) {
        case 0:
            text(rdram, ctx, 0x801C2908, 64, 194);
            break;
        case 1: {
            text(rdram, ctx, 0x801C292C, 58, 188);
            text(rdram, ctx, mem.u32(kEntryTexts + 8 * mem.u32(kCursor) + 4), 58, 200);
            text(rdram, ctx, 0x801C2950, 82, 200);
            text(rdram, ctx, 0x801C2964, 198, guest_trunc_w(pulse * mem.f64(0x801C29B8) + mem.f64(0x801C29C0)));
            game::section02::menu_draw_image_with(
                rdram, ctx, game::section02::menu_image_header(rdram, ctx, mem.s16(kImageSlots + 2 * 66)), 234.0f,
                200.0f, 0, 0.5f, 0.5f);
            slot(rdram, ctx, 61, 246.0f, 204.0f);
            const std::int32_t count = mem.s32(kItemCount);
            const std::int32_t tens = guest_quotient(count, 10);
            slot(rdram, ctx, static_cast<std::int32_t>(kDigitSlots) + tens, 254.0f, 204.0f);
            slot(rdram, ctx, static_cast<std::int32_t>(kDigitSlots) + count - 10 * tens, 262.0f, 204.0f);
            break;
        }
        case 2: {
            text(rdram, ctx, 0x801C2968, 58, 188);
            text(rdram, ctx, 0x801C298C, 58, 200);
            const double x = mem.s32(kYesNo) == 0 ? marker(mem, pulse, 0x801C29D0, 0x801C29C8)
                                                  : marker(mem, pulse, 0x801C29E0, 0x801C29D8);
            text(rdram, ctx, 0x801C29B0, guest_trunc_w(x), 200);
            break;
        }
        default:
            break;
    }
    if ((GuestCall{rdram, ctx}.arg(mem.u32(kCursor)).call_at(game::section01::fn::velm_game_byte_get).v0() & 0xFF) !=
        0) {
        dim_picture(mem);
    }
}

void velm_mode37_draw_pair_panel(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen_drawing;
    const GuestMemory mem{rdram};
    const bool first = mem.s32(kCursor) == 0;
    slot(rdram, ctx, 37, 40.0f, 162.0f);
    slot(rdram, ctx, 34, 40.0f, 180.0f);
    slot(rdram, ctx, 35, 40.0f, 198.0f);
    slot(rdram, ctx, first ? 32 : 30, 168.0f, 131.0f);
    slot(rdram, ctx, first ? 33 : 31, 240.0f, 131.0f);
    for (const auto& [halfword, x] : {std::pair{first ? 3u : 0u, 168.0f}, std::pair{first ? 2u : 1u, 240.0f}}) {
        record_digits(rdram, ctx, halfword);
        for (std::uint32_t k = 0; k < kDigitCount; ++k) {
            slot(rdram, ctx, static_cast<std::int32_t>(kDigitSlots + digit(mem, k)), x + static_cast<float>(8 * k),
                 180.0f);
        }
    }
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    text(rdram, ctx, 0x801C2A64, 56, 162);
    text(rdram, ctx, 0x801C2A74, 56, 180);
    text(rdram, ctx, 0x801C2A80, 56, 198);
    text(rdram, ctx, 0x801C2A8C, 168, 117);
    if (first) {
        lines(rdram, ctx, 0x801C2A20, 3);
    } else {
        lines(rdram, ctx, 0x801C2A50, 5);
    }
    GuestCall{rdram, ctx}.call(velm_mode37_call_list_b);
    white_alpha(rdram, ctx, kGlow);
    const std::int32_t option = mem.s32(kOptionACopy);
    const bool left_variant = (first && option == 3) || (!first && option == 0);
    slot(rdram, ctx, 63, left_variant ? 168.0f : 240.0f, 131.0f);
}

void velm_s20_mini_801C102C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen_drawing;
    constexpr std::uint32_t kColumns = 0x801C2AB8;  // per entry up to four {slot, y}, ended by slot -1
    constexpr std::uint32_t kColumnWords = 8;
    constexpr std::uint32_t kRecordCell = 12;
    const GuestMemory mem{rdram};
    const std::uint32_t cursor = mem.u32(kCursor);
    const std::uint32_t column = kColumns + 32 * cursor;
    for (std::uint32_t word = 0; word < kColumnWords && mem.s32(column + 4 * word) != -1; word += 2) {
        slot(rdram, ctx, mem.s32(column + 4 * word), 40.0f, static_cast<float>(mem.s32(column + 4 * word + 4)));
    }
    if (cursor == 2 || cursor == 4) {
        record_digits(rdram, ctx, cursor == 2 ? 4u : (mem.s32(kOptionBCopy) == 0 ? 5u : 6u));
        const game::section02::MenuImageHeader strip =
            game::section02::menu_image_header(rdram, ctx, mem.s16(kImageSlots + 2 * 65));
        for (std::uint32_t k = 0; k < kDigitCount; ++k) {
            GuestCall{rdram, ctx}
                .arg(kRecordCell * digit(mem, k))
                .arg(0u)
                .arg_float_bits(static_cast<float>(192 + kRecordCell * k))
                .arg_float_bits(171.0f)
                .arg(kRecordCell)
                .arg(kRecordCell)
                .arg(strip.width)
                .arg(strip.height)
                .arg_float_bits(1.0f)
                .arg_float_bits(1.0f)
                .arg(strip.pixels)
                .arg(strip.palette)
                .arg(0u)
                .call(velm_minigame_sprite_draw);
        }
        GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
        text(rdram, ctx, 0x801C3128, 174, 158);
    }
    const std::uint32_t row = cursor - 1;
    if (row >= kHeadings.size()) {
        return;
    }
    for (const Heading& heading : kHeadings[row]) {
        if (heading.string != 0) {
            text(rdram, ctx, heading.string, 56, heading.y);
        }
    }
    lines(rdram, ctx, kInfoLines[row].table, kInfoLines[row].count);
}

void velm_mode37_draw_options(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen_drawing;
    const GuestMemory mem{rdram};
    const double pulse = bob(rdram);
    slot(rdram, ctx, 38, 24.0f, 21.0f);
    frame(rdram, ctx, 24, 152, 152, 220);
    frame(rdram, ctx, 160, 48, 296, 220);
    GuestCall{rdram, ctx}.call(velm_mode37_call_list_a);
    picture(rdram, ctx, 24.0f, 48.0f);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    title(rdram, ctx);
    text(rdram, ctx, 0x801C3238, 168, 188);
    text(rdram, ctx, 0x801C324C, 168, 200);
    if (mem.s32(kOptionBCopy) == 0) {
        text(rdram, ctx, 0x801C29B0, guest_trunc_w(marker(mem, pulse, 0x801C3270, 0x801C3268)), 188);
    } else {
        text(rdram, ctx, 0x801C29B0, guest_trunc_w(marker(mem, pulse, 0x801C3280, 0x801C3278)), 200);
    }
    if (current_entry(mem).option_kind == 0) {
        GuestCall{rdram, ctx}.call(velm_mode37_draw_pair_panel);
    } else {
        GuestCall{rdram, ctx}.call(velm_s20_mini_801C102C);
    }
    GuestCall{rdram, ctx}.call(velm_mode37_call_list_b);
    white_alpha(rdram, ctx, kFlash);
    slot(rdram, ctx, 62, 64.0f, 128.0f);
    GuestCall{rdram, ctx}.call(velm_mode37_call_list_a);
}

void velm_mode37_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace selection_screen_drawing;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.call(velm_mode37_call_list_a);
    slot(rdram, ctx, 64, 0.0f, 0.0f);
    const std::int32_t phase = mem.s32(kPhase);
    if (phase == 0) {
        GuestCall{rdram, ctx}.call(velm_mode37_draw_select);
    } else if (phase == 1) {
        GuestCall{rdram, ctx}.call(velm_mode37_draw_options);
    }
}
