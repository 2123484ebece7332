#pragma once
// Section 45's sliding doors, kinds 501, 508 and 509: a door opens for a player within 400 units
// by sliding 210 units sideways (7 ticks at 30 units), and slides back once the player is beyond
// 600. The three kinds differ only in their description lists; their state routines are one piece
// of code at three addresses each.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION45_SLIDING_DOORS(F, ALIAS)  \
    F(velm_s45_8023D6D0, 0x8023D6D0, 0x154)     \
    F(velm_s45_8023D82C, 0x8023D82C, 0x118)     \
    F(velm_s45_8023D944, 0x8023D944, 0x60)      \
    F(velm_s45_8023D9A4, 0x8023D9A4, 0x5C)      \
    F(velm_s45_8023DA00, 0x8023DA00, 0x80)      \
    F(velm_s45_8023E474, 0x8023E474, 0x154)     \
    ALIAS(velm_s45_8023D82C, 0x8023E5D0, 0x118) \
    ALIAS(velm_s45_8023D944, 0x8023E6E8, 0x60)  \
    ALIAS(velm_s45_8023D9A4, 0x8023E748, 0x5C)  \
    F(velm_s45_8023E7A4, 0x8023E7A4, 0x80)      \
    F(velm_s45_8023E824, 0x8023E824, 0x154)     \
    ALIAS(velm_s45_8023D82C, 0x8023E980, 0x118) \
    ALIAS(velm_s45_8023D944, 0x8023EA98, 0x60)  \
    ALIAS(velm_s45_8023D9A4, 0x8023EAF8, 0x5C)  \
    F(velm_s45_8023EB54, 0x8023EB54, 0x80)

VELM_SECTION_FUNCTIONS(section45, VELM_SECTION45_SLIDING_DOORS)

namespace game::section45 {

// Overlay data: the description lists of kinds 501, 508 and 509.
constexpr std::uint32_t kSlidingDoorList = 0x8023EF20;
constexpr std::uint32_t kSecondSlidingDoorList = 0x8023EF94;
constexpr std::uint32_t kThirdSlidingDoorList = 0x8023EFA8;

// A sliding door closes once the player is this far; it moves 30 units a tick for 7 ticks.
constexpr float kSlidingDoorCloseReach = 600.0f;
constexpr float kSlidingDoorSpeed = 30.0f;
// The point of the door's own frame where it stands when open.
constexpr float kSlidingDoorOpenOffset = -210.0f;

}  // namespace game::section45
