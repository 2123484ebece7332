#pragma once
// Section 17's body segments, kinds 301, 302, 306 and 307: each follows its head's trail, as many
// entries behind the newest as its number times 5 (the leaping swimmer's) or 8 (the circling
// swimmer's); defeated with its head it jumps off, falls and goes.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_BODY_SEGMENTS(F, ALIAS) \
    F(velm_s17_8023ED5C, 0x8023ED5C, 0xD8)     \
    F(velm_s17_8023EE34, 0x8023EE34, 0x17C)    \
    F(velm_s17_8023EFB0, 0x8023EFB0, 0x54)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_BODY_SEGMENTS)
