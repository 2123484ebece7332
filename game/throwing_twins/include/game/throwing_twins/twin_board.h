#pragma once
// The panel lookup, whose code is one in both twins but for the board: each section runs it at
// its own address over its panels.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

struct BoardLayout {
    std::uint32_t rom;
    std::uint32_t routine;
    std::uint32_t panels;
    // Section 27's player p looks at its own block of panels, 216 bytes apart.
    bool per_player;
    std::int32_t panel_size;
    std::int32_t count;
};

// a0 player p, a1 x and a2 y as float bits -> v0 the first panel whose cell holds the point,
// else 0 (all 32 bits: the callers' view of no panel as panel 0).
void panel_at(std::uint8_t* rdram, guest_context* ctx, const BoardLayout& layout);

}  // namespace game::twin_throwing
