#pragma once
// The sprite scripts of the kinds section 7 runs in the road's stages (359, 360 with the remains
// 311 it leaves, 361 and 362), which the game image's rows plant in the overlay's data. The stage
// run plants these and then those of the kinds the road never brings in.

#include "game/section07/chaser.h"
#include "game/section07/flying_shooter.h"
#include "game/section07/hanging_child.h"
#include "game/section07/path_runner.h"

#include <cstdint>

namespace section07_test {

inline constexpr std::uint32_t kImageSpriteScripts[] = {
    game::section07::kSlot2Script,
    game::section07::kSlot3Script,
    game::section07::kSlot4Script,
    game::section07::kSlot2TurnScript,
    game::section07::kSlot3TurnScript,
    game::section07::kSlot4TurnScript,
    game::section07::kKind359Slot5Scripts,
    game::section07::kKind359Slot5Scripts + 12,
    game::section07::kKind359Slot5Scripts + 24,
    game::section07::kKind359Slot5Scripts + 36,
    game::section07::kKind360WaitScripts[0],
    game::section07::kKind360WaitScripts[1],
    game::section07::kKind360WaitScripts[2],
    game::section07::kKind360WaitScripts[3],
    game::section07::kKind311Slot2Script,
    game::section07::kKind311Slot3Script,
    game::section07::kKind362ChaseScript,
    game::section07::kKind362WanderScript,
};

}  // namespace section07_test
