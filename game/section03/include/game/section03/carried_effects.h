#pragma once
// The effects the player carries: while the player is in the state that shows one, the player
// update keeps the effect object of that kind at the player's position.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CARRIED_EFFECTS(F, ALIAS)       \
    F(velm_effect_261_follow_player, 0x801E5B98, 0x60) \
    F(velm_effect_262_follow_player, 0x801E5D10, 0x64)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CARRIED_EFFECTS)

namespace game::section03 {

// The kinds of the carried effects, and the player states that show them.
constexpr std::int32_t kCarriedEffectKind261 = 261;
constexpr std::int32_t kCarriedEffectKind262 = 262;
constexpr std::int32_t kPlayerStateShowing261 = 40;
constexpr std::int32_t kPlayerStateShowing262 = 46;
constexpr std::int32_t kPlayerStateShowing262Too = 47;

}  // namespace game::section03
