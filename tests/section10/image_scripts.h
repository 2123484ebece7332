#pragma once
// The sprite scripts of section 10's shooters (kinds 312 and 314), which the game image's rows plant
// in the overlay's data and the stage run plants as they are.

#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"

#include <cstdint>

namespace section10_test {

inline constexpr std::uint32_t kImageSpriteScripts[] = {
    game::section10::kKind312WaitScript,
    game::section10::kKind312MoveScript,
    game::section10::kKind314WaitScript,
    game::section10::kKind314MoveScript,
};

}  // namespace section10_test
