#pragma once
// The float-store families of the sections whose terms have no native home yet (a section's
// home, enemy_section_home.h, holds its own): section 11's copies in place.

#include "native/enemies/enemy_period.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// True when the site belongs to one of these families (whether or not it recorded anything).
bool native_enemy_family_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc);

}  // namespace velm::native_enemy
