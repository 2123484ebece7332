// The world's debug pages. Both pages share the cursor, which wraps around its ten lines; a value
// step that would leave a line's range is not made (the fog colour wraps as a byte does, fog near
// and far are held at their top but have no bottom). The pages only store the values: the render
// state takes them up at its next fog set-up.
#include "game/section03/world_debug_pages.h"

#include "game/section00/controller_tables.h"
#include "game/section00/scene_reset.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "game/section03/functions.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;
namespace words = game::section03::velm_world_globals;
namespace format = game::section03::world_debug_format;

namespace {

constexpr std::int32_t kLines = 10;
constexpr std::int32_t kTop = 32;
constexpr std::int32_t kLineHeight = 16;
constexpr std::int32_t kTextX = 40;
constexpr std::int32_t kCursorX = 24;
constexpr std::uint32_t kBackdropAlpha = 128;

constexpr std::int32_t kFogOnLine = 6;
constexpr std::int32_t kTextPageLine = 7;
constexpr std::int32_t kDrawPassLine = 8;
constexpr std::int32_t kTimingMeterLine = 9;
constexpr std::int32_t kLastTextPage = 2;
constexpr std::int32_t kLastDrawPass = 2;

constexpr std::int32_t kFogRedLine = 0;
constexpr std::int32_t kFogNearLine = 3;
constexpr std::int32_t kFogFarLine = 4;
constexpr std::int16_t kFogNearTop = 996;
constexpr std::int16_t kFogFarTop = 1000;

enum DebugPage : std::int32_t { kPageSwitches = 1, kPageFog = 2 };

std::int32_t line_y(std::int32_t line) { return kTop + kLineHeight * line; }

// +1 for right, else -1 for left, else 0.
std::int32_t value_step(std::uint16_t buttons) {
    if ((buttons & game::section00::kDirectionRight) != 0) {
        return 1;
    }
    return (buttons & game::section00::kDirectionLeft) != 0 ? -1 : 0;
}

void draw_line(std::uint8_t* rdram, guest_context* ctx, std::int32_t line, std::uint32_t line_format) {
    GuestCall{rdram, ctx}.arg(game::section00::kTextBuffer).arg(line_format).call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(kTextX).arg(line_y(line)).call(velm_text_draw_buffer);
}

void draw_value_line(std::uint8_t* rdram, guest_context* ctx, std::int32_t line, std::uint32_t line_format,
                     std::int32_t value) {
    GuestCall{rdram, ctx}.arg(game::section00::kTextBuffer).arg(line_format).arg(value).call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(kTextX).arg(line_y(line)).call(velm_text_draw_buffer);
}

void draw_backdrop(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(16u).arg(24u).arg(304u).arg(200u).arg(kBackdropAlpha).call(velm_draw_filled_rect);
    GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).call(velm_text_set_colour);
}

void draw_cursor(std::uint8_t* rdram, guest_context* ctx, std::int32_t cursor) {
    GuestCall{rdram, ctx}.arg(game::section00::kTextBuffer).arg(format::kCursorMark).call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(kCursorX).arg(line_y(cursor)).call(velm_text_draw_buffer);
}

// Up wins over down; the cursor wraps. The buttons are the first controller's auto-repeat.
std::int32_t step_cursor(const GuestMemory& mem, std::uint16_t buttons) {
    std::int32_t cursor = mem.s32(words::kDebugCursor);
    if ((buttons & game::section00::kDirectionUp) != 0) {
        --cursor;
    } else if ((buttons & game::section00::kDirectionDown) != 0) {
        ++cursor;
    }
    if (cursor < 0) {
        cursor = kLines - 1;
    } else if (cursor >= kLines) {
        cursor = 0;
    }
    mem.set_s32(words::kDebugCursor, cursor);
    return cursor;
}

// A step that stays within first..last.
void step_within(const GuestMemory& mem, std::uint32_t word, std::int32_t step, std::int32_t first, std::int32_t last) {
    const std::int32_t value = mem.s32(word);
    if ((step > 0 && value < last) || (step < 0 && value > first)) {
        mem.set_s32(word, value + step);
    }
}

// Raised up to the top and held there; lowered without a limit.
void step_fog_distance(const GuestMemory& mem, std::uint32_t word, std::int32_t step, std::int16_t top) {
    if (step == 0) {
        return;
    }
    const auto value = static_cast<std::int16_t>(mem.s16(word) + step);
    mem.set_s16(word, step > 0 && value >= top ? top : value);
}

constexpr std::uint32_t kFogColour[3] = {words::kFogRed, words::kFogGreen, words::kFogBlue};

}  // namespace

void velm_world_debug_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t word : {words::kDebugPage, words::kDebugCursor, words::kDebugTextPage,
                                     words::kDrawPassSelector, words::kTimingMeterSwitch}) {
        mem.set_s32(word, 0);
    }
}

void velm_world_debug_page_1(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (GuestArgs{rdram, ctx}.s32(0) != 0) {
        draw_backdrop(rdram, ctx);
        for (std::int32_t line = 0; line < kFogOnLine; ++line) {
            draw_line(rdram, ctx, line, format::kBlankLine);
        }
        draw_value_line(rdram, ctx, kFogOnLine, format::kFogOn, mem.u8(words::kFogOn));
        draw_value_line(rdram, ctx, kTextPageLine, format::kTextPage, mem.s32(words::kDebugTextPage));
        constexpr std::uint32_t kPassFormats[] = {format::kBothPasses, format::kFirstPassOnly, format::kSecondPassOnly};
        const std::int32_t pass = mem.s32(words::kDrawPassSelector);
        if (pass >= 0 && pass <= kLastDrawPass) {
            draw_line(rdram, ctx, kDrawPassLine, kPassFormats[pass]);
        }
        draw_value_line(rdram, ctx, kTimingMeterLine, format::kTimingMeter, mem.s32(words::kTimingMeterSwitch));
        draw_cursor(rdram, ctx, mem.s32(words::kDebugCursor));
        return;
    }
    const std::uint16_t buttons = mem.u16(game::section00::kPadRepeatOutput);
    const std::int32_t step = value_step(buttons);
    switch (step_cursor(mem, buttons)) {
        case kFogOnLine: {
            const std::uint8_t fog = mem.u8(words::kFogOn);
            if (step > 0 && fog == 0) {
                mem.set_u8(words::kFogOn, 1);
            } else if (step < 0 && fog != 0) {
                mem.set_u8(words::kFogOn, static_cast<std::uint8_t>(fog - 1));
            }
            break;
        }
        case kTextPageLine:
            step_within(mem, words::kDebugTextPage, step, 0, kLastTextPage);
            break;
        case kDrawPassLine:
            step_within(mem, words::kDrawPassSelector, step, 0, kLastDrawPass);
            break;
        case kTimingMeterLine:
            step_within(mem, words::kTimingMeterSwitch, step, 0, 1);
            break;
        default:
            break;
    }
}

void velm_s3_801BAC34(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (GuestArgs{rdram, ctx}.s32(0) != 0) {
        draw_backdrop(rdram, ctx);
        constexpr std::uint32_t kColourFormats[3] = {format::kFogRed, format::kFogGreen, format::kFogBlue};
        for (std::int32_t c = 0; c < 3; ++c) {
            draw_value_line(rdram, ctx, kFogRedLine + c, kColourFormats[c], mem.u8(kFogColour[c]));
        }
        draw_value_line(rdram, ctx, kFogNearLine, format::kFogNear, mem.s16(words::kFogNear));
        draw_value_line(rdram, ctx, kFogFarLine, format::kFogFar, mem.s16(words::kFogFar));
        for (std::int32_t line = kFogFarLine + 1; line < kLines; ++line) {
            draw_line(rdram, ctx, line, format::kBlankLine);
        }
        draw_cursor(rdram, ctx, mem.s32(words::kDebugCursor));
        return;
    }
    const std::uint16_t buttons = mem.u16(game::section00::kPadRepeatOutput);
    const std::int32_t step = value_step(buttons);
    const std::int32_t line = step_cursor(mem, buttons);
    if (line >= kFogRedLine && line < kFogRedLine + 3) {
        const std::uint32_t word = kFogColour[line - kFogRedLine];
        mem.set_u8(word, static_cast<std::uint8_t>(mem.u8(word) + step));
    } else if (line == kFogNearLine) {
        step_fog_distance(mem, words::kFogNear, step, kFogNearTop);
    } else if (line == kFogFarLine) {
        step_fog_distance(mem, words::kFogFar, step, kFogFarTop);
    }
}

void velm_world_debug_page(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t mode = GuestArgs{rdram, ctx}.u32(0);
    switch (GuestMemory{rdram}.s32(words::kDebugPage)) {
        case kPageSwitches:
            GuestCall{rdram, ctx}.arg(mode).call(velm_world_debug_page_1);
            break;
        case kPageFog:
            GuestCall{rdram, ctx}.arg(mode).call(velm_s3_801BAC34);
            break;
        default:
            break;
    }
}

void velm_world_debug_text_page(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(GuestMemory{rdram}.s32(words::kDebugTextPage)).call(velm_debug_pages_draw);
}
