#pragma once
// The object draw the quarter-screen minigames share (sections 25, 26, 27 and 29 carry the same
// code at the same address): part 0 of an object, in the first pass with its full object matrix,
// in the second at its anchor point, always without fog.

#include "game/function_table.h"
#include "game/section20/minigame_scene.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_MINIGAME_DRAW_OBJECT(F, ALIAS)    \
    /* a0 object record, a1 draw flag (0 first pass). */ \
    F(velm_minigame_draw_object, 0x801C3700, 0x8C)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_MINIGAME_DRAW_OBJECT)

namespace game::section25 {

// The draw modes the material builders choose render modes by.
constexpr std::uint32_t kDrawModeMatrix = 1;
constexpr std::uint32_t kDrawModeAnchor = 2;
using game::section20::kFrameworkFogClear;

}  // namespace game::section25
