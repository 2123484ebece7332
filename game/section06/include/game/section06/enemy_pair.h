#pragma once
// Section 6's enemy pair: kind 357 stands on the ground until it is shot down, leaves its remains
// in its place and, in variant 1, sets event flag 15; kind 358 stands on the ground at full scale.
// The ground standing of kind 357 also serves section 12's kind 354.

#include "game/function_table.h"
#include "game/stage_overlays/shared_stage_objects.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_ENEMY_PAIR(F, ALIAS)                                  \
    F(velm_s6_8023E13C, 0x8023E13C, 0xA8)                                    \
    F(velm_s6_8023E1E4, 0x8023E1E4, 0x164)                                   \
    /* The ground standing, shared with section 12 (game/stage_overlays). */ \
    F(velm_s6_8023E3AC, 0x8023E3AC, 0x94)                                    \
    F(velm_s6_8023E440, 0x8023E440, 0x80)                                    \
    F(velm_s6_8023E4C0, 0x8023E4C0, 0x54)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_ENEMY_PAIR)

namespace game::section06 {

// The flag a variant-1 enemy sets when it is shot down; kind 496 sinks away once it is set.
constexpr std::uint32_t kEnemyDownFlag = 15;

// Overlay data: the remains' and the enemies' description lists and their part-2 scripts.
constexpr std::uint32_t kEnemyRemainsList = 0x8023F760;
constexpr std::uint32_t kEnemyRemainsScript = 0x8023F754;
constexpr std::uint32_t kEnemyPairList = 0x8023F7A4;
constexpr std::uint32_t kEnemyPairScript = 0x8023F798;

}  // namespace game::section06
