#pragma once
// The reaction indicator: a small picture of the player's character at the top left that shows how
// play goes (a hit, a wrong hit, a target close) and the result at the end, when it also asks for
// the result jingle.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_REACTION(F, ALIAS) F(velm_s23_mini_801C7460, 0x801C7460, 0x1EC)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_REACTION)

namespace game::section23 {

// The reaction kinds the indicator shows.
constexpr std::int32_t kReactionNeutral = 0;
constexpr std::int32_t kReactionLost = 1;
constexpr std::int32_t kReactionHit = 2;
constexpr std::int32_t kReactionWrongKind = 3;
constexpr std::int32_t kReactionClose = 5;

// The pixel and palette addresses of the picture drawn last.
constexpr std::uint32_t kReactionPixels = 0x801C8FFC;
constexpr std::uint32_t kReactionPalette = 0x801C909C;

}  // namespace game::section23
