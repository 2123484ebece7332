#pragma once
// The float-store families whose sites compute their value in steps the site rows cannot state:
// copies in place, heading copies, counter and swing waves, a partner's followed height and the
// gravity step a routine makes by itself.

#include "native/enemies/enemy_period.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// True when the site belongs to one of these families (whether or not it recorded anything).
bool native_enemy_family_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc);

}  // namespace velm::native_enemy
