#pragma once
// Object kind 579, the one-time riser: idle until an area trigger writes state 100 into it, then it
// rises 25 a frame for 11 frames, sets event flag 51, reports the trigger done and is removed, never
// to be created again.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION40_ONE_TIME_RISER(F, ALIAS)    \
    F(velm_s40_kind579_state100, 0x8022F4E8, 0xD4) \
    F(velm_s40_kind579_behaviour, 0x8022F5BC, 0x54)

VELM_SECTION_FUNCTIONS(section40, VELM_SECTION40_ONE_TIME_RISER)

namespace game::section40 {

// The state an area trigger writes to start the riser.
constexpr std::int32_t kRiserStarted = 100;

}  // namespace game::section40
