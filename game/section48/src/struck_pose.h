#pragma once
// The pose and the sound of both kinds of section 48's switches take when struck: part 0's animation 0
// held at its end, and part slot 2's struck sprite script played once.

#include "game/stage_overlays/stage_object.h"

#include <cstdint>

namespace game::section48 {

// The sound a switch plays when struck, in sound slot 0.
constexpr std::uint32_t kSwitchStruckSound = 224;

void show_struck_pose(const game::stage_overlays::StageObject& k, std::uint32_t record, std::uint32_t script);

}  // namespace game::section48
