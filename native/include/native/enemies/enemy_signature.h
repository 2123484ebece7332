#pragma once
// An enemy's discrete state as a list of words: a recorded tick stays usable only while its state
// word, sub-states, parent, children and models are what they were when it was recorded.

#include "native/enemies/enemy_period.h"

#include <cstdint>
#include <vector>

namespace velm::native_enemy {

std::vector<std::uint64_t> native_enemy_state_signature(std::uint8_t* rdram, const EnemyActorIdentity& identity);
// The same words into `words`, whose room is kept, for a record that renews its signature.
void native_enemy_state_signature_into(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                       std::vector<std::uint64_t>& words);
// Whether the enemy's signature is still `signature`, built in a buffer the thread keeps.
bool native_enemy_state_signature_is(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                     const std::vector<std::uint64_t>& signature);

}  // namespace velm::native_enemy
