#pragma once
// The children the creature holds on its back and in front of it: the missile (kind 448), which it
// releases at the player, the growth (kind 449), whose touch slows the player, and the back effect
// (kind 450); each placed on the creature every frame while it has it, and the section's copies of
// the two ends its children take.

#include "game/function_table.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/twin_creature.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION37_BACK_PARTS(F, ALIAS)                        \
    F(velm_s37_missile_live, 0x8021D778, 0x2F8)                    \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021DA70, 0x24) \
    F(velm_s37_missile_update, 0x8021DA94, 0x54)                   \
    F(velm_s37_growth_grow, 0x8021DAF8, 0x130)                     \
    F(velm_s37_growth_wither, 0x8021DC28, 0xB8)                    \
    ALIAS(velm_current_object_destroy_on_marker, 0x8021DCE0, 0x38) \
    F(velm_s37_growth_update, 0x8021DD18, 0x218)                   \
    F(velm_s37_back_effect_play, 0x8021DF40, 0x188)                \
    ALIAS(velm_current_object_destroy_on_marker, 0x8021E0C8, 0x38) \
    F(velm_s37_back_effect_update, 0x8021E100, 0x54)

VELM_SECTION_FUNCTIONS(section37, VELM_SECTION37_BACK_PARTS)

namespace game::section37 {

// Doubles: the missile's spin growth factor; the growth's scale step (also its wither's limit)
// and its part-scale limit (also the fraction its scale withers by).
constexpr std::uint32_t kMissileSpinFactor = 0x80221990;
constexpr std::uint32_t kGrowthStep = 0x802219A8;
constexpr std::uint32_t kGrowthLimit = 0x802219B0;
// The growth's sprite script (part slot 2).
constexpr std::uint32_t kGrowthScript = 0x802218A4;

}  // namespace game::section37
