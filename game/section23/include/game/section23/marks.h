#pragma once
// The marks on the ground under the thrown objects (slots 20-29) and the targets (slots 60-89):
// each owner gets one at its creation; a mark follows its owner's x and z and goes once the owner's
// slot is free.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_MARKS(F, ALIAS)               \
    /* a0 owner slot. */                             \
    F(velm_s23_attach_throw_mark, 0x801C4FD8, 0xC8)  \
    /* a0 mark slot. */                              \
    F(velm_s23_throw_mark_step, 0x801C50A0, 0x8C)    \
    F(velm_s23_draw_throw_mark, 0x801C512C, 0x134)   \
    /* a0 owner slot. */                             \
    F(velm_s23_attach_target_mark, 0x801C5920, 0xC8) \
    /* a0 mark slot. */                              \
    F(velm_s23_target_mark_step, 0x801C59E8, 0x8C)   \
    F(velm_s23_draw_target_mark, 0x801C5A74, 0x130)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_MARKS)

namespace game::section23 {

// The owner slot of each mark slot (s32), written at attachment.
constexpr std::uint32_t kThrowMarkOwners = 0x801C8FB0;
constexpr std::uint32_t kTargetMarkOwners = 0x801C8DE8;

}  // namespace game::section23
