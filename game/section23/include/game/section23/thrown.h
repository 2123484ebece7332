#pragma once
// The thrown objects (object slots 10-19): each grows from half to full size while it flies along
// +x, and leaves the field at the lane's end, when it bursts on a target of another kind, or,
// bursting, once play is over.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_THROWN(F, ALIAS)        \
    /* a0 owner slot, a1 command kind. */      \
    F(velm_s23_throw, 0x801C5260, 0x198)       \
    /* a0 slot. */                             \
    F(velm_s23_thrown_step, 0x801C53F8, 0x16C) \
    /* a0 slot. */                             \
    F(velm_s23_draw_thrown, 0x801C5564, 0xFC)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_THROWN)

namespace game::section23 {

// The model item (ROM table 0) of each command kind, words of the section's data.
constexpr std::uint32_t kThrownModelItems = 0x801C8454;
// The growth's limit and step, doubles of the section's data.
constexpr std::uint32_t kThrownGrowthLimit = 0x801C8E18;
constexpr std::uint32_t kThrownGrowthStep = 0x801C8E20;

}  // namespace game::section23
