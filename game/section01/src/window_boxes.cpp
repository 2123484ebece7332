// The animated window boxes. A motion of d ticks shows d interpolated steps, each taken from the
// origin by a whole step per tick (the division rounds toward zero before the multiplication), and
// lands exactly on the target in the tick after its last step.
#include "game/section01/window_boxes.h"

#include "game/section00/display_list.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <cstdint>

using namespace game::section01;
using game::section00::dl_append;
namespace gbi = game::section00::gbi;

namespace {

constexpr std::uint32_t kWindowBoxScreen = 1;  // the native UI frame's screen bit

enum OpenStyle : std::int32_t { kFromCentrePoint = 0, kFromHorizontalLine = 1, kFromVerticalLine = 2 };
enum Value : std::uint32_t { kX0 = 0, kY0 = 1, kX1 = 2, kY1 = 3, kW = 4 };

// The console's 32-bit difference, which wraps.
std::int32_t difference(std::int32_t b, std::int32_t a) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a));
}

std::int32_t centre(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + guest_div(difference(b, a), 2).lo);
}

// The corners a box opens from or closes to, drawn from the corners (x0, y0, x1, y1); false for a
// style that keeps them.
bool style_corners(std::int32_t style, std::int32_t corners[4]) {
    const std::int32_t cx = centre(corners[kX0], corners[kX1]);
    const std::int32_t cy = centre(corners[kY0], corners[kY1]);
    switch (style) {
        case kFromCentrePoint:
            corners[kX0] = corners[kX1] = cx;
            corners[kY0] = corners[kY1] = cy;
            return true;
        case kFromHorizontalLine:
            corners[kY0] = corners[kY1] = cy;
            return true;
        case kFromVerticalLine:
            corners[kX0] = corners[kX1] = cx;
            return true;
        default:
            return false;
    }
}

void clear(const velm_window_anim& box) {
    box.active = 0;
    box.closing = 0;
    box.duration = 0;
    box.elapsed = 0;
    for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
        box.origin[k] = 0;
        box.target[k] = 0;
        box.current[k] = 0;
    }
}

void fill(GuestMemory mem, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(x1, y1), gbi::rectangle_corner(x0, y0));
}

}  // namespace

void velm_window_anims_clear_all(std::uint8_t* rdram, guest_context*) {
    for (std::uint32_t box = 0; box < kWindowAnimCount; ++box) {
        clear(window_anims(GuestMemory{rdram})[box]);
    }
}

void velm_window_anim_is_active(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, window_anims(GuestMemory{rdram})[GuestArgs{rdram, ctx}.u32(0)].active);
}

void velm_window_anim_clear(std::uint8_t* rdram, guest_context* ctx) {
    clear(window_anims(GuestMemory{rdram})[GuestArgs{rdram, ctx}.u32(0)]);
}

void velm_window_anim_set(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_window_anim box = window_anims(GuestMemory{rdram})[args.u32(0)];
    box.active = 1;
    for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
        const std::int32_t value = args.s32(1 + k);
        box.origin[k] = value;
        box.target[k] = value;
        box.current[k] = value;
    }
    box.duration = 0;
    box.elapsed = 0;
}

// The motion runs from the box's origin, which a box at rest shares with its current values.
void velm_window_anim_move(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_window_anim box = window_anims(GuestMemory{rdram})[args.u32(0)];
    for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
        box.target[k] = args.s32(1 + k);
    }
    box.duration = static_cast<std::int16_t>(args.u32(6));
}

// The closing mark stays: a box reopened while it closes is freed at the end of the opening.
void velm_window_anim_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_window_anim box = window_anims(GuestMemory{rdram})[args.u32(0)];
    box.active = 1;
    std::int32_t corners[4];
    for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
        const std::int32_t value = args.s32(2 + k);
        box.target[k] = value;
        if (k < 4) {
            corners[k] = value;
        }
    }
    box.duration = static_cast<std::int16_t>(args.u32(7));
    box.origin[kW] = args.s32(2 + kW);
    if (style_corners(args.s32(1), corners)) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            box.origin[k] = corners[k];
        }
    }
}

void velm_window_anim_close(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_window_anim box = window_anims(GuestMemory{rdram})[args.u32(0)];
    box.active = 1;
    box.closing = 1;
    box.duration = static_cast<std::int16_t>(args.u32(2));
    std::int32_t corners[4];
    for (std::uint32_t k = 0; k < 4; ++k) {
        corners[k] = box.target[k];
    }
    if (style_corners(args.s32(1), corners)) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            box.target[k] = corners[k];
        }
    }
}

// A duration of 0 or below never divides: such a motion snaps to its target at once.
void velm_window_anims_step(std::uint8_t* rdram, guest_context*) {
    velm_native_ui_mark_screen(rdram, kWindowBoxScreen);
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kWindowAnimCount; ++i) {
        const velm_window_anim box = window_anims(mem)[i];
        if (box.active == 0) {
            continue;
        }
        const std::int16_t duration = box.duration;
        if (box.elapsed < duration) {
            const std::int16_t elapsed = static_cast<std::int16_t>(box.elapsed + 1);
            box.elapsed = elapsed;
            for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
                const std::int32_t origin = box.origin[k];
                const auto step = guest_div(difference(box.target[k], origin), duration).lo;
                box.current[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) +
                                                           step * static_cast<std::uint32_t>(elapsed));
            }
            continue;
        }
        for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
            box.current[k] = box.target[k];
            box.origin[k] = box.target[k];
        }
        box.duration = 0;
        box.elapsed = 0;
        if (box.closing != 0) {
            clear(box);
        }
    }
}

void velm_window_anim_draw_box(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t x0 = args.s32(0);
    const std::int32_t y0 = args.s32(1);
    const std::int32_t x1 = args.s32(2);
    const std::int32_t y1 = args.s32(3);
    const std::uint32_t alpha = args.u32(4) & 0xFF;
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    dl_append(mem, gbi::kSetPrimColor, alpha);
    fill(mem, x0, y0, x1, y1);
    dl_append(mem, gbi::kSetPrimColor, gbi::kPrimitiveWhite | alpha);
    fill(mem, x0, y0, x1, y0 + 1);
    fill(mem, x0, y1 - 1, x1, y1);
    fill(mem, x0, y0, x0 + 1, y1);
    fill(mem, x1 - 1, y0, x1, y1);
}

void velm_window_anims_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kWindowAnimCount; ++i) {
        const velm_window_anim box = window_anims(mem)[i];
        if (box.active == 0) {
            continue;
        }
        GuestCall call{rdram, ctx};
        for (std::uint32_t k = 0; k < kWindowAnimValues; ++k) {
            call.arg(static_cast<std::int32_t>(box.current[k]));
        }
        call.call(velm_window_anim_draw_box);
    }
}
