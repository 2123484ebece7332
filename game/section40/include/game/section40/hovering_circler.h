#pragma once
// Kind 321, the hovering circler: 80 above the ground it flies in a circle until the player comes
// within 800 units flat, then chases it with a speed pulsing between 5 and 25 until the player is
// beyond 1000; walls and contacts bounce it away to coast to a stop. It ignores contacts.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION40_HOVERING_CIRCLER(F, ALIAS) \
    F(velm_s40_kind321_state1, 0x8022EF5C, 0x1C8) \
    F(velm_s40_kind321_state2, 0x8022F124, 0x2D0) \
    F(velm_s40_kind321_behaviour, 0x8022F3F4, 0x54)

VELM_SECTION_FUNCTIONS(section40, VELM_SECTION40_HOVERING_CIRCLER)

namespace game::section40 {

constexpr std::int32_t kCirclerCircle = 1;
constexpr std::int32_t kCirclerChase = 2;

}  // namespace game::section40
