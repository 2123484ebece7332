#pragma once
// The showcase object the section carries with the routines of the other minigames: nothing of the
// minigame makes it, but the section's code holds its set-up at its address.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_SHOWCASE(F, ALIAS) F(velm_s24_create_showcase_model, 0x801C3D40, 0x90)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_SHOWCASE)

namespace game::section24 {

// Object slot 10, the one the shared showcase draw draws.
constexpr std::uint32_t kShowcaseSlot = 10;

}  // namespace game::section24
