#pragma once
// Whether each item kind can be used here and now: most look for a particular object near the
// player, test the area, the player's position and event flags, and remember what they found in
// the item-use state (velm_item_use); some make the item's change themselves when they succeed.
// The kinds that can never be used answer with the shared zero routine.

#include "game/function_table.h"
#include "game/section00/math.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h); each -> v0
// nonzero when the item can be used.
#define VELM_SECTION03_ITEM_USE_CHECKS(F, ALIAS) \
    F(velm_item_check_0, 0x801D14A4, 0x38)       \
    ALIAS(velm_item_check_0, 0x801D1598, 0x38)   \
    F(velm_item_check_2, 0x801D1720, 0x54)       \
    ALIAS(velm_return_zero, 0x801D1774, 0x8)     \
    ALIAS(velm_return_zero, 0x801D1784, 0x8)     \
    F(velm_item_check_5, 0x801D1794, 0xAC)       \
    F(velm_item_check_6, 0x801D18EC, 0xA4)       \
    ALIAS(velm_return_zero, 0x801D1A34, 0x8)     \
    F(velm_item_check_8, 0x801D1A44, 0x3C)       \
    F(velm_item_check_9, 0x801D1AC4, 0x24)       \
    ALIAS(velm_item_check_9, 0x801D1B18, 0x24)   \
    F(velm_item_check_11, 0x801D1B6C, 0x3C)      \
    F(velm_item_check_12, 0x801D1BEC, 0x11C)     \
    F(velm_item_check_13, 0x801D1D44, 0x30)      \
    ALIAS(velm_return_zero, 0x801D1E14, 0x8)     \
    F(velm_item_check_15, 0x801D1E24, 0x30)      \
    ALIAS(velm_item_check_13, 0x801D1F34, 0x30)  \
    F(velm_item_check_17, 0x801D2004, 0x64)      \
    ALIAS(velm_return_zero, 0x801D20FC, 0x8)     \
    ALIAS(velm_return_zero, 0x801D210C, 0x8)     \
    ALIAS(velm_return_zero, 0x801D211C, 0x8)     \
    ALIAS(velm_return_zero, 0x801D212C, 0x8)     \
    F(velm_item_check_22, 0x801D213C, 0x68)      \
    F(velm_item_check_23, 0x801D2314, 0x84)      \
    F(velm_item_check_24, 0x801D2430, 0x90)      \
    F(velm_item_check_25, 0x801D2630, 0x50)      \
    ALIAS(velm_return_zero, 0x801D281C, 0x8)     \
    F(velm_item_check_27, 0x801D282C, 0x90)      \
    ALIAS(velm_return_zero, 0x801D2990, 0x8)     \
    F(velm_item_check_29, 0x801D29A0, 0x4C)      \
    F(velm_item_check_30, 0x801D2A50, 0x40)      \
    F(velm_item_check_31, 0x801D2C04, 0x64)      \
    F(velm_item_check_32, 0x801D2D00, 0x3C)      \
    F(velm_item_check_33, 0x801D2DD4, 0x5C)      \
    F(velm_item_check_34, 0x801D2EC4, 0xA8)      \
    F(velm_item_check_35, 0x801D30E0, 0x7C)      \
    F(velm_item_check_36, 0x801D3200, 0x14)      \
    F(velm_item_check_37, 0x801D3238, 0x194)     \
    F(velm_item_check_38, 0x801D3458, 0x40)      \
    F(velm_item_check_39, 0x801D35FC, 0x60)      \
    ALIAS(velm_return_zero, 0x801D3828, 0x8)     \
    ALIAS(velm_return_zero, 0x801D3838, 0x8)     \
    F(velm_item_check_42, 0x801D3848, 0x14C)     \
    ALIAS(velm_return_zero, 0x801D39E4, 0x8)     \
    F(velm_item_check_44, 0x801D39F4, 0x94)      \
    ALIAS(velm_return_zero, 0x801D3BF8, 0x8)     \
    F(velm_item_check_46, 0x801D3C08, 0x78)      \
    F(velm_item_check_47, 0x801D3D98, 0x5C)      \
    F(velm_item_check_48, 0x801D3F10, 0x94)      \
    F(velm_item_check_49, 0x801D3FDC, 0x64)      \
    F(velm_item_check_50, 0x801D4084, 0xA8)      \
    F(velm_item_check_51, 0x801D42A0, 0x40)      \
    F(velm_item_check_52, 0x801D42FC, 0x64)      \
    F(velm_item_check_53, 0x801D437C, 0x38)      \
    F(velm_item_check_54, 0x801D43D0, 0x44)      \
    F(velm_item_check_55, 0x801D4464, 0x9C)      \
    F(velm_item_check_56, 0x801D451C, 0x90)      \
    F(velm_item_check_57, 0x801D464C, 0xE0)      \
    ALIAS(velm_return_zero, 0x801D4748, 0x8)     \
    F(velm_item_check_59, 0x801D4758, 0x64)      \
    ALIAS(velm_return_zero, 0x801D4848, 0x8)     \
    ALIAS(velm_return_zero, 0x801D4858, 0x8)     \
    ALIAS(velm_return_zero, 0x801D4868, 0x8)     \
    ALIAS(velm_return_zero, 0x801D4878, 0x8)     \
    ALIAS(velm_return_zero, 0x801D4888, 0x8)     \
    ALIAS(velm_return_zero, 0x801D4898, 0x8)     \
    ALIAS(velm_return_zero, 0x801D48A8, 0x8)     \
    ALIAS(velm_return_zero, 0x801D48B8, 0x8)     \
    ALIAS(velm_return_zero, 0x801D48C8, 0x8)     \
    ALIAS(velm_return_zero, 0x801D48D8, 0x8)     \
    ALIAS(velm_return_zero, 0x801D48E8, 0x8)     \
    ALIAS(velm_return_zero, 0x801D48F8, 0x8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_ITEM_USE_CHECKS)
// The stage creatures' documentation names item 5's check by what it does to them.
VELM_FUNCTION_NAME_ALIAS(section03, velm_trigger_creature_reaction_start, velm_item_check_5)
