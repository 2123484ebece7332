#pragma once
// Kinds 325, 367 and 392, the small kinds: 325 walks along its heading on the surface and turns
// back, 15 degrees a frame, when blocked; 367 floats 30 above the surface until its last hit point
// destroys it; 392 stands until its hit points run out, then plays its end animation and goes.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_SMALL_KINDS(F, ALIAS)        \
    F(velm_s16_kind325_state1, 0x8022D758, 0x200)   \
    F(velm_s16_kind325_behaviour, 0x8022D958, 0x34) \
    F(velm_s16_kind367_contact, 0x8022EE70, 0x50)   \
    F(velm_s16_kind367_behaviour, 0x8022EEC0, 0x8)  \
    F(velm_s16_kind392_contact, 0x80230F9C, 0x78)   \
    F(velm_s16_kind392_behaviour, 0x80231014, 0x50)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_SMALL_KINDS)

namespace game::section16 {

// Kind 325's sprite script of part slot 2 (overlay data).
constexpr std::uint32_t kWalkerScript = 0x80231908;

}  // namespace game::section16
