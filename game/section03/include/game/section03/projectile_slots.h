#pragma once
// The player's projectiles in pool slots 10 to 29: the search for a free slot.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PROJECTILE_SLOTS(F, ALIAS)           \
    /* -> v0 the first free record of slots 10-29, or 0. */ \
    F(velm_projectile_slot_find_free, 0x801CB1B8, 0x38)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_SLOTS)

namespace game::section03 {

constexpr std::int32_t kProjectileSlotsBegin = 10;
constexpr std::int32_t kProjectileSlotsEnd = 30;

}  // namespace game::section03
