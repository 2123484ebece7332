#pragma once
// One node of the expression graph that a recorded minigame tick is turned into. Time t is counted
// in game ticks since the source boundary: t = 0 is the state the tick left behind, t = 1 one
// whole tick later.

#include <cstdint>

namespace velm::native_time {

enum class MinigameNodeKind : std::uint8_t {
    constant = 0,
    variable = 1,      // a guest float, its snapshot when the store holds one
    operation = 2,     // MinigameOp of first and second
    accumulator = 3,   // MinigameAccumulatorOp on the base with first as the per-tick increment
    recurrence = 4,    // x(k) = first * x(k - 1) + second, x(0) = base
    function = 5,      // the store's function entry `key` called with t
    offset = 6,        // base + (first(t) - first(0)); op kAngleOffset wraps the difference
    alias = 7,         // first(t)
    angle_follow = 8,  // the base turning towards the target angle first
    turn_rate = 9,     // 1/15 or 1/30 from the angle gap between first(1) and the base
};

enum class MinigameOp : std::uint8_t {
    add = 0,
    subtract = 1,
    multiply = 2,
    divide = 3,
    negate = 4,
    absolute = 5,
    square_root = 6,
    sine = 7,                // radians
    cosine = 8,              // radians
    wrap_degrees = 9,        // into [0, 360)
    remainder_degrees = 10,  // IEEE remainder by 360
    round_single = 11,       // to float and back
    atan2_degrees = 12,      // wrapped into [0, 360)
};

enum class MinigameAccumulatorOp : std::uint8_t {
    add_tick_sum = 0,
    subtract_tick_sum = 1,
    power = 2,  // base x first(0)^t
};

// Sub-operation of an offset node whose difference is an angle.
inline constexpr std::uint8_t kAngleOffset = 9;

struct MinigameExpressionNode {
    MinigameNodeKind kind = MinigameNodeKind::constant;
    std::uint8_t op = 0;
    std::uint32_t first = 0;   // child index
    std::uint32_t second = 0;  // child index; 0 = none
    std::uint32_t key = 0;     // guest address, or function entry index
    double value = 0.0;        // constant, or value captured when the node was made
};

}  // namespace velm::native_time
