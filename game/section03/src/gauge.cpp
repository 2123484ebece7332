// The creature gauge. The values are not clamped: a value above the maximum draws a longer bar,
// as the game does.
#include "game/section03/gauge.h"

#include "game/section00/display_list.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;
namespace gbi = game::section00::gbi;
using game::section00::dl_append;

namespace {

constexpr float kLongestBar = 135.0f;
constexpr std::int32_t kLongestBarPixels = 135;
constexpr std::int32_t kFrameLayers = 12;
constexpr std::int32_t kTipColumns = 11;
constexpr std::uint32_t kFrameAlpha = 20;
constexpr std::uint32_t kBarAlpha = 0x96;
constexpr float kBarLeft = 24.0f;

// The rows of the bar and the tip's columns.
constexpr std::uint32_t kBarTopRow = 210;
constexpr std::uint32_t kBarBottomRow = 218;

// The bar and each tip column end at a whole pixel.
void append_bar_rect(GuestMemory mem, std::uint32_t left, std::uint32_t right) {
    dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(right, kBarBottomRow),
              gbi::rectangle_corner(left, kBarTopRow));
}

}  // namespace

void velm_gauge_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_s16(gauge::kShown, 0);
    mem.set_f32(gauge::kBar, 0.0f);
    mem.set_s16(gauge::kMaximum, 0);
    mem.set_u8(gauge::kRed, 0);
    mem.set_u8(gauge::kGreen, 0);
    mem.set_u8(gauge::kBlue, 0);
}

// A second open while the gauge is shown keeps the first maximum and colour.
void velm_gauge_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (mem.s16(gauge::kShown) != 0) {
        return;
    }
    mem.set_s16(gauge::kShown, 1);
    mem.set_s16(gauge::kMaximum, static_cast<std::int16_t>(args.u32(0)));
    mem.set_u8(gauge::kRed, static_cast<std::uint8_t>(args.u32(1)));
    mem.set_u8(gauge::kGreen, static_cast<std::uint8_t>(args.u32(2)));
    mem.set_u8(gauge::kBlue, static_cast<std::uint8_t>(args.u32(3)));
}

void velm_gauge_set_value(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (mem.s16(gauge::kShown) != 1) {
        return;
    }
    const auto value = static_cast<std::int16_t>(args.u32(0));
    if (value == 0) {
        mem.set_f32(gauge::kBar, 0.0f);
        return;
    }
    const std::int32_t bar = guest_quotient(value * kLongestBarPixels, mem.s16(gauge::kMaximum));
    mem.set_f32(gauge::kBar, static_cast<float>(bar));
}

void velm_gauge_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s16(gauge::kShown) == 0) {
        return;
    }
    GuestCall{rdram, ctx}
        .arg(mem.u8(gauge::kRed))
        .arg(mem.u8(gauge::kGreen))
        .arg(mem.u8(gauge::kBlue))
        .arg_float_bits(mem.f32(gauge::kBar))
        .call(velm_gauge_draw_bar);
}

void velm_gauge_draw_bar(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t colour = (args.u32(0) & 0xFF) << 24 | (args.u32(1) & 0xFF) << 16 | (args.u32(2) & 0xFF) << 8;
    const float bar = args.float_bits(3);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    // The frame: layers of faint black that overlap more towards the lower left and upper right.
    for (std::int32_t i = 0; i < kFrameLayers; ++i) {
        const auto u = static_cast<std::uint32_t>(i);
        dl_append(mem, gbi::kSetPrimColor, kFrameAlpha);
        dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(110 - 5 * u, 220), gbi::rectangle_corner(24, 208 + u));
        dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(176, 220 - u), gbi::rectangle_corner(80 + 5 * u, 208));
    }
    if (bar == 0.0f) {
        return;
    }
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    dl_append(mem, gbi::kSetPrimColor, colour | kBarAlpha);
    append_bar_rect(mem, static_cast<std::uint32_t>(kBarLeft), guest_trunc_unsigned(bar + kBarLeft));
    const double tip_alpha = mem.f64(gauge::kTipAlpha);
    const double tip_step = mem.f64(gauge::kTipAlphaStep);
    const double bias = mem.f64(gauge::kUnsignedBias);
    for (std::int32_t k = kTipColumns - 1; k >= 0; --k) {
        const std::uint32_t alpha = guest_trunc_unsigned(tip_alpha - static_cast<double>(k) * tip_step, bias) & 0xFF;
        dl_append(mem, gbi::kSetPrimColor, colour | alpha);
        const float column = static_cast<float>(k);
        append_bar_rect(mem, guest_trunc_unsigned((column + kBarLeft) + bar),
                        guest_trunc_unsigned(((kBarLeft + bar) + column) + 1.0f));
    }
}
