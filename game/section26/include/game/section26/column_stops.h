#pragma once
// The column stops of play: the time-up that stops every column, a human's press of A or B, and a
// computer's stop when its prediction for the column meets the plan it rolled at set-up.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_COLUMN_STOPS(F, ALIAS)                                     \
    /* a0 player, a1 column; v0 the plan of the column. */                        \
    F(velm_s26_cpu_planned_count, 0x801C3AA0, 0x34)                               \
    /* a0 player, a1 column, a2 row; v0 1 when a stop now lands on the target. */ \
    F(velm_s26_cpu_cube_would_match, 0x801C45E8, 0x1F8)                           \
    /* a0 player, a1 column, a2 plan; v0 1 when the predicted matches meet it. */ \
    F(velm_s26_cpu_column_ready, 0x801C47E0, 0xBC)                                \
    /* a0 player. */                                                              \
    F(velm_s26_player_stop_input, 0x801C5348, 0x1DC)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_COLUMN_STOPS)

namespace game::section26 {

constexpr std::int32_t kStopSound = 225;
// The window of a computer's prediction: 1 to 89 degrees before the target angle.
constexpr float kWindowFar = 89.0f;
constexpr float kWindowNear = 1.0f;

}  // namespace game::section26
