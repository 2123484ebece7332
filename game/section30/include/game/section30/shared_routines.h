#pragma once
// The routines section 30's kinds share with the other slot-A overlays (game/stage_overlays), at
// this overlay's addresses, and the spawn routines of the two kinds that bring one follower.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/routine_names.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_SHARED_ROUTINES(F, ALIAS)                   \
    F(velm_s30_k350_spawn, 0x8021E834, 0x110)                      \
    F(velm_s30_k351_spawn, 0x8021F610, 0x110)                      \
    ALIAS(velm_current_object_clear_and_destroy, 0x8021E0E0, 0x38) \
    ALIAS(velm_do_nothing, 0x8021E228, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E230, 0x8)                        \
    ALIAS(velm_enemy_contact_standard, 0x8021F720, 0x64)           \
    ALIAS(velm_do_nothing, 0x802202A0, 0x8)                        \
    ALIAS(velm_enemy_contact_dies_on_touch, 0x802202A8, 0x78)      \
    ALIAS(velm_do_nothing, 0x80220598, 0x8)                        \
    ALIAS(velm_do_nothing, 0x802205A0, 0x8)                        \
    ALIAS(velm_enemy_contact_standard, 0x802208A4, 0x64)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_SHARED_ROUTINES)

namespace game::section30 {

// The charger's and the bomber's description lists and the first of the two sprite scripts of
// their parts 2 and 3 (overlay data).
constexpr std::uint32_t kChargerList = 0x802211B8;
constexpr std::uint32_t kChargerScripts = 0x802211A0;
constexpr std::uint32_t kBomberList = 0x80221204;
constexpr std::uint32_t kBomberScripts = 0x802211EC;

}  // namespace game::section30
