#pragma once
// Kinds 294 and 296, the one-shot effect objects: no states and no contact behaviour. Kind 294
// plays its animation once with two sprite animations and is gone at its end; kind 296 spins,
// swells for 16 frames, holds, and shrinks its model part until the part's scale is 0.1.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_EFFECT_OBJECTS(F, ALIAS) \
    F(velm_s32_k294_update, 0x80222AB4, 0xB4)   \
    F(velm_s32_k296_update, 0x80222B68, 0x158)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_EFFECT_OBJECTS)

namespace game::section32 {

// Kind 294's sprite scripts on part slots 2 and 3 (overlay data).
constexpr std::uint32_t kFlashScript = 0x80222E34;
constexpr std::uint32_t kSparkScript = 0x80222E40;

}  // namespace game::section32
