#pragma once
// Enemies that ride on another object: which object an enemy follows and in which states. The game
// updates its pool in order, so only a parent earlier in the pool has its state of this tick.

#include "native/enemies/enemy_period.h"

#include <cstdint>

namespace velm::native_enemy {

// The object index the enemy follows; the raw parent index (work +0x7C) when no rule of its kind
// applies, -1 when a rule applies and fails.
std::int32_t native_enemy_parent_index(std::uint8_t* rdram, const EnemyActorIdentity& identity);
// Kind 133 of section 3 in state 1, kinds 527 and 528 of section 42 and kind 564 of section 6: the
// riders whose parents are placed by rules of their own.
bool native_enemy_has_special_parent(std::uint8_t* rdram, const EnemyActorIdentity& identity);
// Whether the enemy's current state is one in which it follows its parent.
bool native_enemy_follows_parent_state(std::uint8_t* rdram, const EnemyActorIdentity& identity);
// The parent of a child of the twin main creatures (kinds 411, 412 of section 34 and 455, 456 of
// section 38): not found for any other enemy.
EnemyActorLookup native_enemy_linked_parent(std::uint8_t* rdram, const EnemyActorIdentity& identity);
// Whether the stored link of the child still describes it; a link that no longer does is cleared.
bool native_enemy_link_holds(std::uint8_t* rdram, const EnemyActorIdentity& identity);
// Refreshes the links of the two children of a twin parent (kind 410 of section 34, 454 of 38).
void native_enemy_update_links(std::uint8_t* rdram, const EnemyActorIdentity& parent);
// The actor lookup of pool object n, or not found outside objects 30 to 599.
EnemyActorLookup native_enemy_lookup_index(std::uint8_t* rdram, std::int32_t n);

}  // namespace velm::native_enemy
