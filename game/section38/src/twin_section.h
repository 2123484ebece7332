#pragma once
// Section 38's constants of the twin creature's routines (shared_routines.cpp).

#include "game/stage_overlays/twin_creature.h"

namespace game::section38 {

const game::stage_overlays::TwinCreatureSection& twin_section();

}  // namespace game::section38
