#pragma once
// The computer players' direction choice, whose code is one in both twins but for the width of
// the board: each section runs it at its own address.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

struct DirectionLayout {
    std::uint32_t rom;
    std::uint32_t routine;
    std::int32_t columns;
};

// a0 target panel t, a1 current panel k -> v0 the direction code: 4 on the target, else toward it
// along the farther of column and row, the column on a tie.
void cpu_direction(std::uint8_t* rdram, guest_context* ctx, const DirectionLayout& layout);

}  // namespace game::twin_throwing
