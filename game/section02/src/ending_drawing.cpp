// The ending screen's drawing. It changes nothing but the shutter's inset, which the native UI
// frame keeps per tick around the shutter's draw.
#include "game/section02/ending_drawing.h"

#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_begin.h"
#include "game/section01/text_drawing.h"
#include "game/section02/ending_scene.h"
#include "game/section02/ending_screen.h"
#include "game/section02/menu_frame.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>

using namespace game::section02;
namespace s0 = game::section00;
namespace gbi = game::section00::gbi;

namespace ending_drawing {

constexpr std::uint32_t kShutterLayer = 26;
constexpr std::int32_t kShutterLine = 115;
constexpr std::int32_t kShutterClosed = 67;
// The box the shutter closes over.
constexpr std::uint32_t kBoxLeft = 30;
constexpr std::uint32_t kBoxTop = 30;
constexpr std::uint32_t kBoxRight = 166;
constexpr std::uint32_t kBoxBottom = 132;

// Credit lines between these heights are drawn whole; above and below they fade out.
constexpr std::int32_t kClearTop = 47;
constexpr std::int32_t kClearBottom = 195;
constexpr std::int32_t kFadeMiddle = 120;
constexpr std::int32_t kLinePitch = 12;
constexpr std::int32_t kCreditX = 24;
// The end title is whole above y 196 and fades in from below it.
constexpr std::int32_t kTitleClearBelow = 196;
constexpr float kTitleX = 62.0f;
constexpr float kPictureX = 30.0f;
constexpr float kPictureY = 150.0f;
constexpr std::uint32_t kLastPicture = 5;

void call_list(GuestMemory mem, std::uint32_t list) { s0::dl_append(mem, gbi::kCallDisplayList, list); }

void white_alpha(std::uint8_t* rdram, guest_context* ctx, std::int32_t alpha) {
    GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(alpha) & 0xFF).call(velm_menu_dl_set_prim_white_alpha);
}

// The fade of a line or the title from below: opaque at 196, clear from 222 on.
std::int32_t bottom_alpha(std::int32_t y) { return std::max(0, 2215 - 10 * y); }

void draw_image(std::uint8_t* rdram, guest_context* ctx, std::uint32_t index, float x, float y, std::uint32_t option) {
    menu_draw_image(rdram, ctx, menu_handle(GuestMemory{rdram}, kEndingHandles, index), x, y, option);
}

void picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t index) {
    draw_image(rdram, ctx, index, kPictureX, kPictureY, 1);
}

}  // namespace ending_drawing

void velm_ending_dl_opaque(std::uint8_t* rdram, guest_context*) {
    ending_drawing::call_list(GuestMemory{rdram}, kEndingOpaqueList);
}

void velm_ending_dl_translucent(std::uint8_t* rdram, guest_context*) {
    ending_drawing::call_list(GuestMemory{rdram}, kEndingTranslucentList);
}

void velm_ending_draw_credits(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_drawing;
    const GuestMemory mem{rdram};
    const std::int32_t first = mem.s32(kEndingFirstLine);
    const std::int32_t y = mem.s32(kEndingLineY);
    for (std::int32_t i = std::max(first, 0); i < mem.s32(kEndingLinesAvailable); ++i) {
        const std::uint32_t text = ending_credit_text(mem, i);
        if (text == 0) {
            break;
        }
        const std::int32_t line_y = y + kLinePitch * (i - first);
        if (line_y >= kClearTop && line_y <= kClearBottom) {
            GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
        } else {
            GuestCall{rdram, ctx}.call(velm_ending_dl_translucent);
            white_alpha(rdram, ctx, line_y > kFadeMiddle ? bottom_alpha(line_y) : std::min(255, 10 * line_y - 200));
        }
        GuestCall{rdram, ctx}.arg(text).arg(kCreditX).arg(line_y).call_at(game::section01::fn::velm_text_draw_string);
    }
}

void velm_ending_draw_title(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_drawing;
    const std::int32_t y = GuestMemory{rdram}.s32(kEndingTitleY);
    if (y < kTitleClearBelow) {
        GuestCall{rdram, ctx}.call(velm_ending_dl_opaque);
    } else {
        GuestCall{rdram, ctx}.call(velm_ending_dl_translucent);
        white_alpha(rdram, ctx, bottom_alpha(y));
    }
    draw_image(rdram, ctx, 0, kTitleX, static_cast<float>(y), 0);
}

void velm_ending_draw_pictures(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_drawing;
    const GuestMemory mem{rdram};
    const std::int32_t phase = mem.s32(kEndingPicturePhase);
    if (mem.s32(kShowcaseState) == kShowcaseArriving || phase >= kPicturesFinished) {
        return;
    }
    const std::int32_t r = mem.s32(kEndingPictureCounter);
    const auto c = static_cast<std::uint32_t>(std::max(mem.s32(kEndingPicture), 0));
    if (phase == kPictureFading) {
        GuestCall{rdram, ctx}.call(velm_ending_dl_translucent);
        if (c < kLastPicture) {
            white_alpha(rdram, ctx, 3 * r);
            picture(rdram, ctx, 1 + c);
        }
        if (c >= 1) {
            white_alpha(rdram, ctx, 255 - 3 * r);
            picture(rdram, ctx, std::min(c, kLastPicture));
        }
    } else if (c < kLastPicture) {
        GuestCall{rdram, ctx}.call(velm_ending_dl_opaque);
        picture(rdram, ctx, 1 + c);
    }
}

void velm_ending_draw_shutter(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_drawing;
    const GuestMemory mem{rdram};
    velm_native_widescreen_layer_begin(rdram, ctx, kShutterLayer);
    velm_native_ui_draw_boundary(rdram, ctx, fn::velm_ending_draw_shutter, 0);
    if (mem.s32(kEndingFirstLine) >= kShutterLine) {
        s0::dl_append(mem, gbi::kPipeSync, 0);
        s0::dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
        s0::dl_append(mem, gbi::kGeometryClearShading, 0);
        s0::dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
        s0::dl_append(mem, gbi::kOtherModeRender, kMenuOpaqueSurface);
        s0::dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
        s0::dl_append(mem, gbi::kSetPrimColor, kMenuBlack);
        const std::int32_t inset = mem.s32(kEndingShutterInset);
        const std::int32_t d = inset < kShutterClosed ? inset + 1 : kShutterClosed - 1;
        mem.set_s32(kEndingShutterInset, d);
        const auto u = static_cast<std::uint32_t>(d);
        const auto bar = [&](std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) {
            s0::dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(right, bottom), gbi::rectangle_corner(left, top));
        };
        bar(kBoxLeft, kBoxTop, kBoxRight, kBoxTop + u);
        bar(kBoxLeft, kBoxBottom - u, kBoxRight, kBoxBottom);
        bar(kBoxLeft, kBoxTop, kBoxLeft + u, kBoxBottom);
        bar(kBoxRight - 1 - u, kBoxTop, kBoxRight, kBoxBottom);
    }
    velm_native_widescreen_layer_end(rdram, ctx, kShutterLayer);
    velm_native_ui_draw_boundary(rdram, ctx, fn::velm_ending_draw_shutter, 1);
}

void velm_ending_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_drawing;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    menu_scene_perspective(rdram, ctx);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    call_list(mem, kEndingSceneOpenList);
    GuestCall{rdram, ctx}.arg(kMenuCamera).arg(1u).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.call(velm_ending_draw_backdrop);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.call(velm_menu_draw_showcase_object);
    for (std::uint32_t n = 0; n < kFigureCount; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_ending_draw_figure);
    }
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);
    call_list(mem, kEndingSceneCloseList);
    GuestCall{rdram, ctx}.call(velm_ending_draw_shutter);
    GuestCall{rdram, ctx}.call(velm_ending_draw_pictures);
    if (mem.s32(kEndingFirstLine) < mem.s32(kEndingLinesAvailable)) {
        GuestCall{rdram, ctx}.call(velm_ending_draw_credits);
    }
    if (mem.s32(kEndingTitleDelay) == 0) {
        GuestCall{rdram, ctx}.call(velm_ending_draw_title);
    }
}
