#pragma once
// The character's win or lose animation in the result phase, with the character's one result
// sound at a fixed frame of it, and the animation's end held or looped as the character does.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_RESULT_ANIMATION(F, ALIAS) \
    /* a0 the character's object. */              \
    F(velm_s23_mini_801C69CC, 0x801C69CC, 0x834)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_RESULT_ANIMATION)

namespace game::section23 {

// The part-2 sprite scripts of the two outcomes, the section's data.
constexpr std::uint32_t kWinSpriteScript = 0x801C8DD8;
constexpr std::uint32_t kLoseSpriteScript = 0x801C8DCC;

}  // namespace game::section23
