#pragma once
// The bespoke terms of the sites whose routines compute their stored value as a wave, a blend or
// an approach of their own: a fresh equation of the kind that mirrors the routine's arithmetic.

#include "native/enemies/enemy_period.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// True when the site has a recipe here (whether or not it recorded anything).
bool native_enemy_term_recipe(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc);

}  // namespace velm::native_enemy
