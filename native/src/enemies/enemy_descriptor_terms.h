#pragma once
// The term of a store site's row, with the adjustments the sections' routines make to it.

#include "native/enemies/enemy_period.h"
#include "native/enemies/enemy_store_sites.h"

#include "runtime/guest_context.h"

namespace velm::native_enemy {

Equation native_enemy_descriptor_term(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      const EnemyStoreSite& row);

// Records the row's term; a term that does not hold finite values is a fault of the row.
void native_enemy_record_row_term(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                  const EnemyStoreSite& row);

}  // namespace velm::native_enemy
