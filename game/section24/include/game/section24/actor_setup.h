#pragma once
// The actor's record as the set-up leaves it, and the actor's drop shadow (object slot 2).

#include "game/function_table.h"
#include "game/section24/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_SETUP(F, ALIAS)                                          \
    F(velm_s24_shadow_create, 0x801C678C, 0x80)                                       \
    /* a0 the minigame player whose computer flag becomes the pause-disabled flag. */ \
    F(velm_s24_actor_init, 0x801C6AB4, 0xF8)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_SETUP)

namespace game::section24 {

constexpr std::uint32_t kActorRecordEnd = 0x801CA464;  // the record's words up to the goal count

}  // namespace game::section24
