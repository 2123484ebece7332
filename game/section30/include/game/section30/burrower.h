#pragma once
// Kind 320, the burrower: buried upside down until the player comes within 300, it rises, rights
// itself, walks at the player with a wobble and sinks back once the player is beyond 700.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_BURROWER(F, ALIAS)             \
    F(velm_s30_k320_spawn, 0x8022080C, 0x98)          \
    F(velm_s30_k320_buried, 0x80220908, 0x108)        \
    F(velm_s30_remaining_80220A10, 0x80220A10, 0x5E8) \
    F(velm_s30_k320_dying, 0x80220FF8, 0xB0)          \
    F(velm_s30_k320_update, 0x802210A8, 0x80)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_BURROWER)

namespace game::section30 {

enum BurrowerState : std::int32_t { kBurrowerBuried = 1, kBurrowerOut = 2 };

// The burrower's description list, its part 2's sprite scripts while it walks and while it waits,
// and the double that turns its wobble's degrees into radians (overlay data).
constexpr std::uint32_t kBurrowerList = 0x80221278;
constexpr std::uint32_t kBurrowerWalkScript = 0x80221260;
constexpr std::uint32_t kBurrowerWaitScript = 0x8022126C;
constexpr std::uint32_t kBurrowerWobbleRadians = 0x802212C8;

}  // namespace game::section30
