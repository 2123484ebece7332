#pragma once
// The eighteen pickup kinds, 111 to 128: each kind's spawn routine (its description list, its ring
// of twinkles and the event flags under which it appears), its contact routine (the event flags
// its collection sets) and its per-frame routine, the one shared state machine present once after
// each kind's contact routine.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PICKUP_KINDS(F, ALIAS)               \
    F(velm_pickup_spawn_115, 0x801EC89C, 0x24)              \
    F(velm_pickup_contact_plain, 0x801EC8C0, 0x1C)          \
    F(velm_pickup_frame, 0x801EC8DC, 0x1C)                  \
    F(velm_pickup_spawn_111, 0x801EC8F8, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801EC91C, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801EC938, 0x1C)              \
    F(velm_pickup_spawn_112, 0x801EC954, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801EC978, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801EC994, 0x1C)              \
    F(velm_pickup_spawn_113, 0x801EC9B0, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801EC9D4, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801EC9F0, 0x1C)              \
    F(velm_pickup_spawn_116, 0x801ECA0C, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801ECA30, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801ECA4C, 0x1C)              \
    F(velm_pickup_spawn_114, 0x801ECA68, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801ECA8C, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801ECAA8, 0x1C)              \
    F(velm_pickup_spawn_117, 0x801ECAC4, 0x58)              \
    F(velm_pickup_contact_param_flag, 0x801ECB1C, 0x50)     \
    ALIAS(velm_pickup_frame, 0x801ECB6C, 0x1C)              \
    F(velm_pickup_spawn_118, 0x801ECB88, 0x5C)              \
    F(velm_pickup_contact_118, 0x801ECBE4, 0x88)            \
    ALIAS(velm_pickup_frame, 0x801ECC6C, 0x1C)              \
    F(velm_pickup_spawn_119, 0x801ECC88, 0x64)              \
    ALIAS(velm_pickup_contact_param_flag, 0x801ECCEC, 0x50) \
    ALIAS(velm_pickup_frame, 0x801ECD3C, 0x1C)              \
    F(velm_pickup_spawn_120, 0x801ECD58, 0x34)              \
    F(velm_pickup_contact_120, 0x801ECD8C, 0x48)            \
    ALIAS(velm_pickup_frame, 0x801ECDD4, 0x1C)              \
    F(velm_pickup_spawn_121, 0x801ECDF0, 0x34)              \
    F(velm_pickup_contact_121, 0x801ECE24, 0x48)            \
    ALIAS(velm_pickup_frame, 0x801ECE6C, 0x1C)              \
    F(velm_pickup_spawn_122, 0x801ECE88, 0x64)              \
    ALIAS(velm_pickup_contact_param_flag, 0x801ECEEC, 0x50) \
    ALIAS(velm_pickup_frame, 0x801ECF3C, 0x1C)              \
    F(velm_pickup_spawn_123, 0x801ECF58, 0x5C)              \
    F(velm_pickup_contact_123, 0x801ECFB4, 0x6C)            \
    ALIAS(velm_pickup_frame, 0x801ED020, 0x1C)              \
    F(velm_pickup_spawn_124, 0x801ED03C, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801ED060, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801ED07C, 0x1C)              \
    F(velm_pickup_spawn_125, 0x801ED098, 0x24)              \
    F(velm_pickup_contact_125, 0x801ED0BC, 0x48)            \
    ALIAS(velm_pickup_frame, 0x801ED104, 0x1C)              \
    F(velm_pickup_spawn_126, 0x801ED120, 0x5C)              \
    F(velm_pickup_contact_126, 0x801ED17C, 0x6C)            \
    ALIAS(velm_pickup_frame, 0x801ED1E8, 0x1C)              \
    F(velm_pickup_spawn_127, 0x801ED204, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801ED228, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801ED244, 0x1C)              \
    F(velm_pickup_spawn_128, 0x801ED260, 0x24)              \
    ALIAS(velm_pickup_contact_plain, 0x801ED284, 0x1C)      \
    ALIAS(velm_pickup_frame, 0x801ED2A0, 0x24)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PICKUP_KINDS)
