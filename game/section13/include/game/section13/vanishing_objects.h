#pragma once
// Object kinds 493 and 494, the vanishing objects: idle until something outside the section puts
// them into state 100, then they shrink away, set their event flag (27 or 28) so that they never
// come back, report to the trigger layer and are removed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION13_VANISHING_OBJECTS(F, ALIAS)  \
    F(velm_s13_kind493_state100, 0x8022ED28, 0xC0)  \
    F(velm_s13_kind493_behaviour, 0x8022EDE8, 0x54) \
    F(velm_s13_kind494_state100, 0x8022EEDC, 0xC0)  \
    F(velm_s13_kind494_behaviour, 0x8022EF9C, 0x54)

VELM_SECTION_FUNCTIONS(section13, VELM_SECTION13_VANISHING_OBJECTS)

namespace game::section13 {

// The state other code writes to start them.
constexpr std::int32_t kVanishing = 100;

}  // namespace game::section13
