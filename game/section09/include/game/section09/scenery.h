#pragma once
// Section 9's scenery, which stands where its spawn point puts it: kinds 521, 545, 541, 546 and
// 587 (created only while event flag 1 is set and flag 126 clear), kind 543, which in area 150
// goes away with event flags 4-8, enemy kind 478, and the overlay's two flag queries.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION09_SCENERY(F, ALIAS)  \
    F(velm_s9_8023D6D0, 0x8023D6D0, 0x80) \
    F(velm_s9_8023D768, 0x8023D768, 0x54) \
    F(velm_s9_8023D7BC, 0x8023D7BC, 0x80) \
    F(velm_s9_8023D844, 0x8023D844, 0x8)  \
    F(velm_s9_8023D854, 0x8023D854, 0x54) \
    F(velm_s9_8023D8A8, 0x8023D8A8, 0x94) \
    F(velm_s9_8023D944, 0x8023D944, 0x8)  \
    /* a0 selector -> v0 1 or 0. */       \
    F(velm_s9_8023D94C, 0x8023D94C, 0xAC) \
    /* a0 selector -> v0 1 or 0. */       \
    F(velm_s9_8023D9F8, 0x8023D9F8, 0x40) \
    F(velm_s9_8023DA38, 0x8023DA38, 0xD4) \
    F(velm_s9_8023DB14, 0x8023DB14, 0x90) \
    F(velm_s9_8023DBA4, 0x8023DBA4, 0xCC) \
    F(velm_s9_8023DC78, 0x8023DC78, 0x8)  \
    F(velm_s9_8023DC80, 0x8023DC80, 0x80)

VELM_SECTION_FUNCTIONS(section09, VELM_SECTION09_SCENERY)

namespace game::section09 {

// The area in which kind 543 follows the flags, and the flags it follows.
constexpr std::int16_t kFlagArea = 150;
constexpr std::uint32_t kAwayFlag = 9;
constexpr std::uint32_t kOverrideFlag = 126;

// Overlay data: the description lists of the spawn routines.
constexpr std::uint32_t kScenery521List = 0x8023E1E0;
constexpr std::uint32_t kScenery541List = 0x8023E1F4;
constexpr std::uint32_t kAnimatedList = 0x8023E208;
constexpr std::uint32_t kKind543List = 0x8023E21C;
constexpr std::uint32_t kKind587List = 0x8023E22C;
constexpr std::uint32_t kPlainList = 0x8023E250;

}  // namespace game::section09
