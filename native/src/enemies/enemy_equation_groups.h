#pragma once
// The histories and notes an enemy routine keeps across its sites or ticks: equation groups that
// mirror a history of the work block, and the counter and latch notes one run's later sites read.

#include "native/enemies/enemy_period.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_enemy {

// True when the site writes, shifts or reads a group (whether or not it recorded anything).
bool native_enemy_group_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc);
// True when the site notes a counter or latch, or records from one.
bool native_enemy_note_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc);

}  // namespace velm::native_enemy
