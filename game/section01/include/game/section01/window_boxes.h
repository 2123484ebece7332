#pragma once
// The eight animated window boxes: translucent dark rectangles with a thin white border that grow
// open, shrink closed or glide to a new place over a number of ticks.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION01_WINDOW_BOXES(F, ALIAS)                                   \
    F(velm_window_anims_clear_all, 0x801B5740, 0x8C)                            \
    /* a0 box -> v0 its active halfword. */                                     \
    F(velm_window_anim_is_active, 0x801B57CC, 0x1C)                             \
    /* a0 box. */                                                               \
    F(velm_window_anim_clear, 0x801B57E8, 0x64)                                 \
    /* a0 box, a1 x0, a2 y0, a3 x1, stack words 5 y1, 6 w. */                   \
    F(velm_window_anim_set, 0x801B584C, 0x70)                                   \
    /* a0 box, a1 x0, a2 y0, a3 x1, stack words 5 y1, 6 w, 7 ticks. */          \
    F(velm_window_anim_move, 0x801B58BC, 0x40)                                  \
    /* a0 box, a1 style, a2 x0, a3 y0, stack words 5 x1, 6 y1, 7 w, 8 ticks. */ \
    F(velm_window_anim_open, 0x801B58FC, 0x110)                                 \
    /* a0 box, a1 style, a2 ticks. */                                           \
    F(velm_window_anim_close, 0x801B5A0C, 0xF8)                                 \
    F(velm_window_anims_step, 0x801B5B04, 0x158)                                \
    /* a0 x0, a1 y0, a2 x1, a3 y1, stack word 5 w (its low byte the alpha). */  \
    F(velm_window_anim_draw_box, 0x801B5C5C, 0x1E8)                             \
    F(velm_window_anims_draw, 0x801B5E44, 0x8C)

VELM_SECTION_FUNCTIONS(section01, VELM_SECTION01_WINDOW_BOXES)

namespace game::section01 {

constexpr std::uint32_t kWindowAnims = 0x801B8AE0;
constexpr std::uint32_t kWindowAnimSize = 68;
constexpr std::uint32_t kWindowAnimCount = 8;
// The five values of a box: its corners x0, y0, x1, y1 and w, whose low byte is the alpha.
constexpr std::uint32_t kWindowAnimValues = 5;

struct velm_window_anim : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = kWindowAnimSize;
    GuestField<std::int16_t> active{this, 0x00};
    // Set by a close request: the box is freed when its motion ends.
    GuestField<std::int16_t> closing{this, 0x02};
    GuestField<std::int16_t> duration{this, 0x40};
    GuestField<std::int16_t> elapsed{this, 0x42};

    // Value k of the motion's origin, its target and what is drawn now.
    GuestArrayField<std::int32_t, kWindowAnimValues> origin{this, 0x04};
    GuestArrayField<std::int32_t, kWindowAnimValues> target{this, 0x18};
    GuestArrayField<std::int32_t, kWindowAnimValues> current{this, 0x2C};
};

inline GuestRecordArray<velm_window_anim, kWindowAnimCount> window_anims(GuestMemory mem) {
    return {mem, kWindowAnims};
}

}  // namespace game::section01
