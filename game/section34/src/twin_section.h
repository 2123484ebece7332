#pragma once
// Section 34's constants of the twin creature's routines (shared_routines.cpp).

#include "game/stage_overlays/twin_creature.h"

namespace game::section34 {

const game::stage_overlays::TwinCreatureSection& twin_section();

}  // namespace game::section34
