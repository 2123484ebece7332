// The screen fade. The kernel's update step advances it once per tick and its frame build draws
// it over the module's picture; while the native session drives the fade, its hook advances the
// fade by the native clock before any routine here reads or changes it.
#include "game/section00/screen_fade.h"

#include "game/section00/display_list.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint8_t kFullLevel = 255;
constexpr std::uint8_t kDefaultColour = 255;
constexpr std::uint8_t kDefaultStep = 16;
constexpr std::int16_t kScreenRight = 320;
constexpr std::int16_t kScreenBottom = 240;
constexpr std::uint32_t kFadeLayer = 4;
constexpr std::uint32_t kRectLayer = 11;

std::int8_t mode(GuestMemory mem) { return mem.s8(fade::kMode); }
void set_mode(GuestMemory mem, std::int8_t m) { mem.set_s8(fade::kMode, m); }

bool visible(std::int8_t m) { return m == fade::kFadingOut || m == fade::kFadingIn || m == fade::kCovered; }

}  // namespace

void velm_fade_init(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    set_mode(mem, fade::kIdle);
    mem.set_s16(fade::kLevel, 0);
    mem.set_u8(fade::kRed, kDefaultColour);
    mem.set_u8(fade::kGreen, kDefaultColour);
    mem.set_u8(fade::kBlue, kDefaultColour);
    mem.set_u8(fade::kStep, kDefaultStep);
    mem.set_s16(fade::kX0, 0);
    mem.set_s16(fade::kY0, 0);
    mem.set_s16(fade::kX1, kScreenRight);
    mem.set_s16(fade::kY1, kScreenBottom);
}

void velm_fade_get_mode(std::uint8_t* rdram, guest_context* ctx) { guest_return_s32(ctx, mode(GuestMemory{rdram})); }

void velm_fade_set_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    velm_native_fade_update(rdram);
    const GuestMemory mem{rdram};
    mem.set_u8(fade::kRed, static_cast<std::uint8_t>(args.u32(0)));
    mem.set_u8(fade::kGreen, static_cast<std::uint8_t>(args.u32(1)));
    mem.set_u8(fade::kBlue, static_cast<std::uint8_t>(args.u32(2)));
    mem.set_u8(fade::kStep, static_cast<std::uint8_t>(args.u32(3)));
}

void velm_fade_set_rect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_s16(fade::kX0, static_cast<std::int16_t>(args.u32(0)));
    mem.set_s16(fade::kY0, static_cast<std::int16_t>(args.u32(1)));
    mem.set_s16(fade::kX1, static_cast<std::int16_t>(args.u32(2)));
    mem.set_s16(fade::kY1, static_cast<std::int16_t>(args.u32(3)));
}

// Starting a fade in its own direction changes nothing; from the other direction it goes on from
// the current level.
void velm_fade_in_start(std::uint8_t* rdram, guest_context*) {
    velm_native_fade_update(rdram);
    const GuestMemory mem{rdram};
    if (mode(mem) != fade::kFadingIn && mode(mem) != fade::kCleared) {
        set_mode(mem, fade::kFadingIn);
    }
}

void velm_fade_out_start(std::uint8_t* rdram, guest_context*) {
    velm_native_fade_update(rdram);
    const GuestMemory mem{rdram};
    if (mode(mem) != fade::kFadingOut && mode(mem) != fade::kCovered) {
        set_mode(mem, fade::kFadingOut);
    }
}

void velm_fade_set_covered(std::uint8_t* rdram, guest_context*) {
    velm_native_fade_update(rdram);
    const GuestMemory mem{rdram};
    mem.set_s16(fade::kLevel, kFullLevel);
    set_mode(mem, fade::kCovered);
}

void velm_fade_set_clear(std::uint8_t* rdram, guest_context*) {
    velm_native_fade_update(rdram);
    const GuestMemory mem{rdram};
    mem.set_s16(fade::kLevel, 0);
    set_mode(mem, fade::kCleared);
}

// A step of 0 leaves a running fade running.
void velm_fade_step(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::int8_t m = mode(mem);
    if (m != fade::kFadingOut && m != fade::kFadingIn) {
        return;
    }
    const auto level = static_cast<std::int16_t>(mem.s16(fade::kLevel) + mem.u8(fade::kStep) * m);
    mem.set_s16(fade::kLevel, level);
    if (m == fade::kFadingIn && level <= 0) {
        mem.set_s16(fade::kLevel, 0);
        set_mode(mem, fade::kCleared);
    } else if (m == fade::kFadingOut && level >= kFullLevel) {
        mem.set_s16(fade::kLevel, kFullLevel);
        set_mode(mem, fade::kCovered);
    }
}

void velm_fade_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_widescreen_layer_begin(rdram, ctx, kFadeLayer);
    if (visible(mode(mem))) {
        GuestCall{rdram, ctx}
            .arg(mem.u8(fade::kRed))
            .arg(mem.u8(fade::kGreen))
            .arg(mem.u8(fade::kBlue))
            .arg(static_cast<std::uint32_t>(mem.s16(fade::kLevel)) & 0xFF)
            .arg(static_cast<std::int32_t>(mem.s16(fade::kX0)))
            .arg(static_cast<std::int32_t>(mem.s16(fade::kY0)))
            .arg(static_cast<std::int32_t>(mem.s16(fade::kX1)))
            .arg(static_cast<std::int32_t>(mem.s16(fade::kY1)))
            .call(velm_draw_translucent_rect);
    }
    velm_native_widescreen_layer_end(rdram, ctx, kFadeLayer);
}

// The widescreen layout sees the rectangle's arguments at its layer's start, to widen a rectangle
// that covers the screen.
void velm_draw_translucent_rect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t color =
        (args.u32(0) & 0xFF) << 24 | (args.u32(1) & 0xFF) << 16 | (args.u32(2) & 0xFF) << 8 | (args.u32(3) & 0xFF);
    const std::uint32_t x0 = args.u32(4);
    const std::uint32_t y0 = args.u32(5);
    const std::uint32_t x1 = args.u32(6);
    const std::uint32_t y1 = args.u32(7);
    velm_native_widescreen_layer_begin(rdram, ctx, kRectLayer);
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurfaceAa);
    dl_append(mem, gbi::kSetPrimColor, color);
    dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(x1, y1), gbi::rectangle_corner(x0, y0));
    velm_native_widescreen_layer_end(rdram, ctx, kRectLayer);
}
