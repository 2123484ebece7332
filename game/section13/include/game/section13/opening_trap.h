#pragma once
// Kind 326, the opening trap: it stands still, opens when the player comes within 400, stays open
// while the player is within 600 and closes once the opening has ended and the player is farther;
// down, it spins 3 degrees a frame about x and shrinks by a fraction of its size a frame.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION13_OPENING_TRAP(F, ALIAS)     \
    F(velm_s13_kind326_state1, 0x8022D7B8, 0xB0)  \
    F(velm_s13_kind326_state2, 0x8022D868, 0x114) \
    F(velm_s13_kind326_state10, 0x8022D97C, 0xAC) \
    F(velm_s13_kind326_behaviour, 0x8022DA28, 0x80)

VELM_SECTION_FUNCTIONS(section13, VELM_SECTION13_OPENING_TRAP)

namespace game::section13 {

constexpr std::int32_t kTrapClosed = 1;
constexpr std::int32_t kTrapOpen = 2;
// The phases of the open state, work +0x34.
enum TrapPhase : std::int16_t { kTrapOpening = 0, kTrapOpened = 1 };

}  // namespace game::section13
