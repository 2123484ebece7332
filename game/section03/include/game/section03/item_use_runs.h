#pragma once
// Carrying out each item kind's use over one or more ticks: putting a stage object into its
// reaction while the rest of the world is frozen, changing rooms or areas behind a screen wipe,
// healing the current character; each ends the use and consumes the item where its kind does.

#include "game/function_table.h"
#include "game/section03/player_mode_states.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_ITEM_USE_RUNS(F, ALIAS) \
    F(velm_item_run_0, 0x801D14DC, 0xBC)       \
    F(velm_item_run_1, 0x801D15D0, 0x150)      \
    F(velm_item_run_5, 0x801D1840, 0xAC)       \
    F(velm_item_run_6, 0x801D1990, 0xA4)       \
    F(velm_item_run_8, 0x801D1A80, 0x44)       \
    F(velm_item_run_9, 0x801D1AE8, 0x30)       \
    F(velm_item_run_10, 0x801D1B3C, 0x30)      \
    F(velm_item_run_11, 0x801D1BA8, 0x44)      \
    F(velm_item_run_12, 0x801D1D08, 0x3C)      \
    F(velm_item_run_13, 0x801D1D74, 0xA0)      \
    F(velm_item_run_15, 0x801D1E54, 0xE0)      \
    F(velm_item_run_16, 0x801D1F64, 0xA0)      \
    F(velm_item_run_17, 0x801D2068, 0x94)      \
    F(velm_item_run_22, 0x801D21A4, 0x170)     \
    F(velm_item_run_23, 0x801D2398, 0x98)      \
    ALIAS(velm_item_run_22, 0x801D24C0, 0x170) \
    F(velm_item_run_25, 0x801D2680, 0x19C)     \
    F(velm_item_run_27, 0x801D28BC, 0xD4)      \
    F(velm_item_run_29, 0x801D29EC, 0x64)      \
    F(velm_item_run_30, 0x801D2A90, 0x174)     \
    ALIAS(velm_item_run_23, 0x801D2C68, 0x98)  \
    ALIAS(velm_item_run_23, 0x801D2D3C, 0x98)  \
    F(velm_item_run_33, 0x801D2E30, 0x94)      \
    F(velm_item_run_34, 0x801D2F6C, 0x174)     \
    F(velm_item_run_35, 0x801D315C, 0xA4)      \
    F(velm_item_run_36, 0x801D3214, 0x24)      \
    F(velm_item_run_37, 0x801D33CC, 0x8C)      \
    F(velm_item_run_38, 0x801D3498, 0x164)     \
    F(velm_item_run_39, 0x801D365C, 0x1CC)     \
    F(velm_item_run_42, 0x801D3994, 0x50)      \
    F(velm_item_run_44, 0x801D3A88, 0x170)     \
    F(velm_s3_801D3C80, 0x801D3C80, 0x118)     \
    F(velm_item_run_47, 0x801D3DF4, 0x11C)     \
    F(velm_item_run_48, 0x801D3FA4, 0x38)      \
    F(velm_item_run_49, 0x801D4040, 0x44)      \
    F(velm_item_run_50, 0x801D412C, 0x174)     \
    F(velm_item_run_end, 0x801D42E0, 0x1C)     \
    ALIAS(velm_item_run_end, 0x801D4360, 0x1C) \
    ALIAS(velm_item_run_end, 0x801D43B4, 0x1C) \
    F(velm_item_run_54, 0x801D4414, 0x50)      \
    ALIAS(velm_item_run_end, 0x801D4500, 0x1C) \
    F(velm_item_run_56, 0x801D45AC, 0xA0)      \
    ALIAS(velm_item_run_end, 0x801D472C, 0x1C) \
    F(velm_item_run_59, 0x801D47BC, 0x8C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_ITEM_USE_RUNS)

// The player's float state is the state item kind 54 puts the player into.
VELM_FUNCTION_NAME_ALIAS(section03, velm_player_enter_state_63, velm_player_enter_float)
// The stage creatures' documentation names item 5's run by what it does to them.
VELM_FUNCTION_NAME_ALIAS(section03, velm_trigger_creature_reaction_run, velm_item_run_5)
