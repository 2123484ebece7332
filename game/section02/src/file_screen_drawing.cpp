// The file screen's drawing. It changes nothing but its own blink toggles, content delay, pointer
// animation and message lines: the native UI frame keeps those per tick around the draw.
#include "game/section02/file_screen_drawing.h"

#include "game/section00/frame_begin.h"
#include "game/section00/render_state.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/text_codes.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/file_screen.h"
#include "game/section02/menu_frame.h"
#include "runtime/fatal.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>

using namespace game::section02;

namespace file_screen_drawing {

constexpr std::uint32_t kBackgroundLayer = 12;
constexpr std::uint32_t kGrey = 80;
constexpr float kCardSpacing = 84.0f;
constexpr std::int32_t kCardStep = 84;

// Images by their index in the handle table.
constexpr std::uint32_t kImageTitle = 0;
constexpr std::uint32_t kImageCardBack = 1;
constexpr std::uint32_t kImageCardFrame = 2;
constexpr std::uint32_t kImageCardOpening = 3;
constexpr std::uint32_t kImageEntryFrame = 8;
constexpr std::uint32_t kImageEntries = 9;
constexpr std::uint32_t kImageSlotPointer = 15;
constexpr std::uint32_t kImageCardLabel = 19;
constexpr std::uint32_t kImageDigits = 20;
constexpr std::uint32_t kImageTimeSeparator = 30;
constexpr std::uint32_t kImagePictures = 31;
constexpr std::uint32_t kImageEmptyCard = 37;
constexpr std::uint32_t kImageOptionOff = 38;
constexpr std::uint32_t kImageOptionOn = 39;
constexpr std::uint32_t kImageBackground = 41;
constexpr std::uint32_t kImageChoicePointer = 42;
constexpr std::uint32_t kImageProgressPalette = 48;
constexpr std::int32_t kLastPicture = 5;
constexpr std::int32_t kLastDigit = 9;

// The cards' opening frames: four words for the top menu and four for the sub-menus.
constexpr std::uint32_t kOpeningTop = 0x801C3E24;
constexpr std::uint32_t kOpeningSubMenu = 0x801C3E14;
constexpr std::uint32_t kChoicePointerFrames = 0x801C3E34;

// The card's five labels and its row of five characters, each placed by a jump table.
constexpr std::uint32_t kLabelJumps = 0x801C5538;
constexpr std::uint32_t kLabelTargets[5] = {0x801BE7C0, 0x801BE7D0, 0x801BE7E0, 0x801BE7F0, 0x801BE800};
constexpr std::uint32_t kLabelTexts[5] = {0x801C5504, 0x801C5508, 0x801C550C, 0x801C5510, 0x801C5514};
constexpr std::uint32_t kCountJumps = 0x801C5550;
constexpr std::uint32_t kCountTens = 0x801BE890;
constexpr std::uint32_t kCountUnits = 0x801BE8B8;
constexpr std::uint32_t kCountPlain = 0x801BE8F0;
constexpr std::uint32_t kCountNine = 0x801BE8FC;
constexpr std::uint32_t kCountSkip = 0x801BE918;
constexpr std::uint32_t kCountCharacter = 0x801C5500;
constexpr std::uint32_t kCountLabel = 0x801C5518;

// Line 1 and line 2 of each state's message (0: none), state 1 by whether the file is in use.
struct Message {
    std::uint32_t line1;
    std::uint32_t line2;
};
constexpr Message kMessages[9] = {
    {0, 0},          {0x801C5564, 0},          {0x801C559C, 0x801C55BC}, {0x801C55E8, 0x801C5608}, {0x801C5630, 0},
    {0x801C5650, 0}, {0x801C5690, 0x801C56AC}, {0x801C5668, 0},          {0x801C56D0, 0x801C56AC}};
constexpr std::uint32_t kPlayMessageInUse = 0x801C5580;

void image(std::uint8_t* rdram, guest_context* ctx, std::uint32_t index, float x, float y) {
    menu_draw_image(rdram, ctx, menu_handle(GuestMemory{rdram}, kFileHandles, index), x, y, 0);
}

void text(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, std::int32_t x, std::int32_t y) {
    GuestCall{rdram, ctx}.arg(address).arg(x).arg(y).call_at(game::section01::fn::velm_text_draw_string);
}

void emit_2d_setup(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
}

// The blinking frames' alpha: a toggle flipped every sixth tick runs it down from 215 and up
// again in steps of 40.
std::uint32_t blink_alpha(GuestMemory mem, std::uint32_t toggle) {
    const std::int32_t p = guest_remainder(mem.s32(kFileTickCounter), 6);
    if (p == 0) {
        mem.set_s32(toggle, mem.s32(toggle) ^ 1);
    }
    return static_cast<std::uint32_t>(mem.s32(toggle) == 1 ? 215 - 40 * p : 15 + 40 * p);
}

void prim_alpha(std::uint8_t* rdram, guest_context* ctx, std::uint32_t alpha) {
    GuestCall{rdram, ctx}.arg(alpha).call(velm_dl_set_prim_alpha_mode);
}

std::int32_t summary(GuestMemory mem, std::uint32_t array, std::uint32_t slot) {
    return mem.s32(file_summary(array, slot));
}

// The figures of a file that a damaged save can put out of range are shown at the nearest value
// the card has images for.
std::int32_t shown_minutes(std::int32_t minutes) { return std::clamp(minutes, 0, kFileMostMinutesShown); }
std::int32_t shown_progress(std::int32_t progress) { return std::clamp(progress, 0, kLastDigit - 1); }

void draw_play_time(std::uint8_t* rdram, guest_context* ctx, float x0, std::int32_t minutes) {
    const std::int32_t m = shown_minutes(minutes);
    const std::int32_t digits[4] = {guest_quotient(m, 600), guest_quotient(guest_remainder(m, 600), 60),
                                    guest_quotient(guest_remainder(m, 60), 10), guest_remainder(m, 10)};
    constexpr float kDigitX[4] = {49.0f, 61.0f, 79.0f, 91.0f};
    for (int k = 0; k < 4; ++k) {
        image(rdram, ctx, kImageDigits + static_cast<std::uint32_t>(digits[k]), x0 + kDigitX[k], 89.0f);
    }
    image(rdram, ctx, kImageTimeSeparator, x0 + 70.0f, 89.0f);
}

void draw_progress(std::uint8_t* rdram, guest_context* ctx, float x0, std::int32_t progress) {
    const GuestMemory mem{rdram};
    MenuImageHeader digit = menu_image_header(
        rdram, ctx,
        menu_handle(mem, kFileHandles, kImageDigits + 1 + static_cast<std::uint32_t>(shown_progress(progress))));
    const std::int16_t palette_handle = menu_handle(mem, kFileHandles, kImageProgressPalette);
    const std::uint32_t palette_block =
        game::section00::asset_records(mem)[static_cast<std::uint16_t>(palette_handle)].data;
    digit.palette = GuestCall{rdram, ctx}.arg(palette_block).call(velm_image_block_palette).v0();
    menu_draw_image_with(rdram, ctx, digit, x0 + 91.0f, 76.0f, 0);
}

void draw_labels(std::uint8_t* rdram, guest_context* ctx, std::int32_t x0) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t target = mem.u32(kLabelJumps + 4 * i);
        const auto* found = std::find(std::begin(kLabelTargets), std::end(kLabelTargets), target);
        if (found == std::end(kLabelTargets)) {
            switch_error(__func__, fn::velm_s2_menu_801BDEFC, kLabelJumps);
        }
        text(rdram, ctx, kLabelTexts[found - std::begin(kLabelTargets)], x0 + 50 + 10 * static_cast<std::int32_t>(i),
             134);
    }
}

void draw_zero_count(std::uint8_t* rdram, guest_context* ctx, std::int32_t x0, std::int32_t zeros) {
    const GuestMemory mem{rdram};
    GuestStackFrame frame{ctx, 8};
    const std::uint32_t character = frame.local(0);
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t target = mem.u32(kCountJumps + 4 * i);
        std::int32_t add = 0;
        if (target == kCountTens) {
            add = guest_quotient(zeros, 10);
        } else if (target == kCountUnits) {
            add = guest_remainder(zeros, 10);
        } else if (target == kCountNine) {
            add = 9;
        } else if (target == kCountSkip) {
            continue;
        } else if (target != kCountPlain) {
            switch_error(__func__, fn::velm_s2_menu_801BDEFC, kCountJumps);
        }
        // The digit as a one-character text: the count's character moved on by `add`, then the end.
        using game::section00::velm_text_code;
        const velm_text_code digit{mem, character};
        const velm_text_code end{mem, character + velm_text_code::kSize};
        const velm_text_code count{mem, kCountCharacter};
        digit.high = count.high;
        digit.low = static_cast<std::uint8_t>(count.low + add);
        end.high = 0;
        end.low = 0;
        text(rdram, ctx, character, x0 + 50 + 10 * static_cast<std::int32_t>(i), 148);
    }
    text(rdram, ctx, kCountLabel, x0 + 70, 148);
}

void draw_card_contents(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::uint32_t opening) {
    const GuestMemory mem{rdram};
    const std::int32_t x0 = kCardStep * static_cast<std::int32_t>(slot);
    const float x = static_cast<float>(x0);
    if (summary(mem, kFileInUse, slot) == 0) {
        image(rdram, ctx, kImageEmptyCard, x + 53.0f, 108.0f);
        return;
    }
    const std::int32_t picture = summary(mem, kFileByte9, slot);
    image(rdram, ctx,
          picture >= 0 && picture <= kLastPicture ? kImagePictures + static_cast<std::uint32_t>(picture) : opening,
          x + 61.0f, 102.0f);
    image(rdram, ctx, kImageCardLabel, x + 51.0f, 76.0f);
    draw_progress(rdram, ctx, x, summary(mem, kFileProgress, slot));
    draw_play_time(rdram, ctx, x, summary(mem, kFileMinutes, slot));
    emit_2d_setup(rdram, ctx);
    draw_labels(rdram, ctx, x0);
    draw_zero_count(rdram, ctx, x0, summary(mem, kFileZeroCount, slot));
    image(rdram, ctx, summary(mem, kFileOption, slot) == 0 ? kImageOptionOff : kImageOptionOn, x + 89.0f, 122.0f);
}

}  // namespace file_screen_drawing

void velm_file_screen_draw_message_window(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(1u).arg(32u).arg(188u).arg(288u).arg(224u).call_at(
        game::section01::fn::velm_window_draw_frame_b);
    file_screen_drawing::emit_2d_setup(rdram, ctx);
    file_screen_drawing::text(rdram, ctx, kFileMessageLine1, 48, 190);
    file_screen_drawing::text(rdram, ctx, kFileMessageLine2, 40, 208);
}

// A line keeps its last byte for the terminator: a text of 50 bytes or more is cut at 49.
void velm_file_screen_set_message_line(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t which = args.u32(0);
    const std::uint32_t source = args.u32(1);
    const std::uint32_t line = which == 0 ? kFileMessageLine1 : kFileMessageLine2;
    if (which == 0) {
        mem.fill(kFileMessageLine1, 0, kFileMessageLineBytes);
    }
    mem.fill(kFileMessageLine2, 0, kFileMessageLineBytes);
    for (std::uint32_t i = 0; i + 1 < kFileMessageLineBytes; ++i) {
        const std::uint8_t byte = mem.u8(source + i);
        if (byte == 0) {
            break;
        }
        mem.set_u8(line + i, byte);
    }
}

void velm_file_screen_draw_header(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen_drawing;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    velm_native_widescreen_layer_begin(rdram, ctx, kBackgroundLayer);
    image(rdram, ctx, kImageBackground, 0.0f, 0.0f);
    velm_native_widescreen_layer_end(rdram, ctx, kBackgroundLayer);
    image(rdram, ctx, kImageTitle, 24.0f, 29.0f);
    const std::int32_t cursor = mem.s32(kFileTopCursor);
    for (std::int32_t k = 0; k < 3; ++k) {
        image(rdram, ctx, kImageEntries + 2 * static_cast<std::uint32_t>(k) + (cursor == k ? 1 : 0),
              110.0f + 65.0f * static_cast<float>(k), 35.0f);
    }
    prim_alpha(rdram, ctx, blink_alpha(mem, kFileBlinkA));
    if (mem.s32(kFileState) != kFileTop) {
        prim_alpha(rdram, ctx, 0);
    }
    image(rdram, ctx, kImageEntryFrame, 110.0f + 65.0f * static_cast<float>(cursor), 35.0f);
}

void velm_s2_menu_801BDEFC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen_drawing;
    const GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    const float x0 = kCardSpacing * static_cast<float>(slot);
    velm_native_ui_draw_boundary(rdram, ctx, fn::velm_s2_menu_801BDEFC, 0);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    image(rdram, ctx, kImageCardBack, x0 + 49.0f, 75.0f);
    const bool top = mem.s32(kFileState) == kFileTop;
    const std::uint32_t table = top ? kOpeningTop : kOpeningSubMenu;
    const std::uint32_t opening = kImageCardOpening + mem.u32(table + 4 * mem.u32(kFileOpenCounter));
    image(rdram, ctx, opening, x0 + 40.0f, 60.0f);
    if (!top) {
        const std::int32_t delay = mem.s32(kFileContentDelay);
        if (delay > 0) {
            mem.set_s32(kFileContentDelay, delay - 1);
        } else {
            draw_card_contents(rdram, ctx, slot, opening);
        }
    }
    velm_native_ui_draw_boundary(rdram, ctx, fn::velm_s2_menu_801BDEFC, 1);
}

void velm_file_screen_draw_pointers(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen_drawing;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    const std::int32_t state = mem.s32(kFileState);
    if (state == kFileTop) {
        return;
    }
    const std::int32_t countdown = mem.s32(kFilePointerCountdown);
    if (countdown == 0) {
        mem.set_s32(kFilePointerFrame, 0);
    } else {
        mem.set_s32(kFilePointerCountdown, countdown - 1);
        const std::int32_t tick = mem.s32(kFileTickCounter);
        if (guest_remainder(tick, 2) == 0 && tick != 0) {
            const std::int32_t frame = mem.s32(kFilePointerFrame) + 1;
            mem.set_s32(kFilePointerFrame, frame == 4 ? 0 : frame);
        }
    }
    const float cursor_x = kCardSpacing * static_cast<float>(mem.s32(kFileSlotCursor));
    image(rdram, ctx, kImageSlotPointer + mem.u32(kFilePointerFrame), cursor_x + 109.0f, 128.0f);
    if (state == kFileCopyTo || state == kFileCopyConfirm) {
        image(rdram, ctx, kImageCardFrame, kCardSpacing * static_cast<float>(mem.s32(kFileCopySource)) + 45.0f, 72.0f);
    }
    prim_alpha(rdram, ctx, blink_alpha(mem, kFileBlinkB));
    image(rdram, ctx, kImageCardFrame, cursor_x + 45.0f, 72.0f);
}

void velm_s2_menu_801BEDA8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace file_screen_drawing;
    const GuestMemory mem{rdram};
    const std::uint32_t state = mem.u32(kFileState);
    if (state > kFileEraseConfirm) {
        switch_error(__func__, fn::velm_s2_menu_801BEDA8, 0);
    }
    if (state == kFileTop) {
        return;
    }
    Message message = kMessages[state];
    if (state == kFilePlay && summary(mem, kFileInUse, mem.u32(kFileSlotCursor)) != 0) {
        message.line1 = kPlayMessageInUse;
    }
    GuestCall{rdram, ctx}.arg(0u).arg(message.line1).call(velm_file_screen_set_message_line);
    if (message.line2 != 0) {
        GuestCall{rdram, ctx}.arg(1u).arg(message.line2).call(velm_file_screen_set_message_line);
    }
    GuestCall{rdram, ctx}.call(velm_file_screen_draw_message_window);
    if (GuestCall{rdram, ctx}.call(velm_file_screen_in_choice_state).v0() != 0) {
        GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
        const std::int16_t frame = mem.s16(kChoicePointerFrames + 2 * mem.u32(kFileChoicePhase));
        image(rdram, ctx, kImageChoicePointer + static_cast<std::uint32_t>(frame),
              68.0f + 106.0f * static_cast<float>(mem.s32(kFileChoice)), 206.0f);
    }
}

void velm_file_screen_draw(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_ui_draw_boundary(rdram, ctx, fn::velm_file_screen_draw, 0);
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}
        .arg(1u)
        .arg(file_screen_drawing::kGrey)
        .arg(file_screen_drawing::kGrey)
        .arg(file_screen_drawing::kGrey)
        .call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}.call(velm_file_screen_draw_header);
    for (std::uint32_t n = 0; n < 3; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s2_menu_801BDEFC);
    }
    GuestCall{rdram, ctx}.call(velm_file_screen_draw_pointers);
    GuestCall{rdram, ctx}.call(velm_s2_menu_801BEDA8);
    velm_native_ui_draw_boundary(rdram, ctx, fn::velm_file_screen_draw, 1);
}
