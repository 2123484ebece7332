#pragma once
// The equation of a float store made by an enemy whose kind has per-section rows: those kinds'
// routines are the stage objects' shared ones, whose stores a table of sites describes.

#include "native/enemies/enemy_period.h"

#include "runtime/guest_context.h"

#include <cstdint>
#include <optional>

namespace velm::native_enemy {

// Empty when the store is not to be recorded. May change f0 where the game's turn would pass
// its target.
std::optional<Equation> native_enemy_site_equation(std::uint8_t* rdram, guest_context* ctx,
                                                   const EnemyActorIdentity& identity, std::uint32_t site);

}  // namespace velm::native_enemy
