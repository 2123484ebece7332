#pragma once
// What the race's drawings share: the first frame after a tick, which alone moves the fades a
// draw counts down (so they last as long at any display rate), the widescreen layer around a
// drawing, and the section's tables of screen positions.

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/render_state.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/screen_layers.h"

#include <cstdint>

namespace game::section22 {

using game::section00::first_frame_since_tick;

// `draw` inside the widescreen layer `kind`, whose placement follows x in f12.
template <typename Draw>
void in_layer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind, float x, Draw&& draw) {
    guest_set_fpr_s(ctx, 12, x);
    velm_native_widescreen_layer_begin(rdram, ctx, kind);
    draw();
    velm_native_widescreen_layer_end(rdram, ctx, kind);
}

inline void shade(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode); }

struct ScreenPoint {
    float x;
    float y;
};
// Entry i of a table of s32 pairs (8 bytes an entry) or of s16 pairs (4 bytes).
inline ScreenPoint word_point(const GuestMemory& mem, std::uint32_t table, std::uint32_t i) {
    return {static_cast<float>(mem.s32(table + 8 * i)), static_cast<float>(mem.s32(table + 8 * i + 4))};
}
inline ScreenPoint half_point(const GuestMemory& mem, std::uint32_t table, std::uint32_t i) {
    return {static_cast<float>(mem.s16(table + 4 * i)), static_cast<float>(mem.s16(table + 4 * i + 2))};
}

// A fade a draw counts down by `step` on the first frame after each tick, never below 0.
inline std::int32_t faded(const GuestMemory& mem, std::int32_t value, std::int32_t step) {
    if (!first_frame_since_tick(mem)) {
        return value;
    }
    const std::int32_t lower = value - step;
    return lower < 1 ? 0 : lower;
}

}  // namespace game::section22
