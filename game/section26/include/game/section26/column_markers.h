#pragma once
// The objects that answer the play: the column markers, whose animation runs for a few ticks
// after a column's stop, the cursor that moves on after the markers of columns 0 and 1, and the
// target cube, which shows the target face and from phase 4 on comes forward turning once.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_COLUMN_MARKERS(F, ALIAS)          \
    /* a0 player. */                                     \
    F(velm_s26_column_markers_update, 0x801C512C, 0x190) \
    F(velm_s26_cursor_advance, 0x801C55E8, 0xFC)         \
    F(velm_s26_target_cube_update, 0x801C5DC0, 0x1B8)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_COLUMN_MARKERS)

namespace game::section26 {

// A marker's states.
constexpr std::int16_t kMarkerWaiting = 0;
constexpr std::int16_t kMarkerAnimating = 1;
constexpr std::int16_t kMarkerFinished = 2;
constexpr std::int16_t kMarkerCursorMoved = 3;
// The tick count at which a started marker is attached and paused.
constexpr std::int16_t kMarkerEndTick = 4;
constexpr float kCursorStep = 144.0f;
// The target cube comes forward 50 a tick, turning 30 about x, until z reaches 200.
constexpr float kTargetCubeStop = 200.0f;
constexpr float kTargetCubeStep = 50.0f;
constexpr float kTargetCubeSpin = 30.0f;
constexpr float kTargetCubeStart = -400.0f;

}  // namespace game::section26
