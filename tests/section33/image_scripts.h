#pragma once
// The sprite scripts of section 33's creature (kind 399), which the game image's rows plant in the
// overlay's data. The stage run plants these and then the decoration's, which the road never
// brings in.

#include "game/section33/creature.h"

#include <cstdint>

namespace section33_test {

inline constexpr std::uint32_t kImageSpriteScripts[] = {
    game::section33::kBodyScript,         game::section33::kAttackBodyScript, game::section33::kHealthScriptHigh,
    game::section33::kHealthScriptMiddle, game::section33::kHealthScriptLow,  game::section33::kHitScriptHigh,
    game::section33::kHitScriptMiddle,    game::section33::kHitScriptLow,     game::section33::kCrownScript,
    game::section33::kChangeScript,       game::section33::kMouthScript,      game::section33::kCounterScript,
};

}  // namespace section33_test
