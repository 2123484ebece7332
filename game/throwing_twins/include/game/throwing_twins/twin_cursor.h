#pragma once
// The aiming cursor's step, whose code is one in both twins: each section hands it its record
// layout, its window and its sites, and runs it at its own address.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

struct CursorStepLayout {
    std::uint32_t rom;
    std::uint32_t routine;
    // The step records: record p at records + (p << shift_a) + (p << shift_b).
    std::uint32_t records;
    unsigned shift_a;
    unsigned shift_b;
    std::int32_t remaining;
    std::int32_t step_x;
    std::int32_t step_y;
    // The saved register that keeps the point to move.
    unsigned point;
    // The window's centre: x at +0 and y at +4, one per player 12 bytes apart, or one for all.
    std::uint32_t centres;
    bool per_player;
    float below;
    float above;
    // The offsets of the two stores of the moved point.
    std::uint32_t x_site;
    std::uint32_t y_site;
};

void cursor_step(std::uint8_t* rdram, guest_context* ctx, const CursorStepLayout& layout);

// The window of the stick move no routine calls: strictly between centre - below and
// centre + above on each axis.
struct StickMoveWindow {
    std::uint32_t centres;
    bool per_player;
    float below;
    float above;
};

// a0 player p, a1 a point (f32 x, y): moves it by the stick's step where the step keeps it inside.
void cursor_stick_move(std::uint8_t* rdram, guest_context* ctx, const StickMoveWindow& window);

}  // namespace game::twin_throwing
