#pragma once
// An enemy's discrete state as a list of words: a recorded tick stays usable only while its state
// word, sub-states, parent, children and models are what they were when it was recorded.

#include "native/enemies/enemy_period.h"

#include <cstdint>
#include <vector>

namespace velm::native_enemy {

std::vector<std::uint64_t> native_enemy_state_signature(std::uint8_t* rdram, const EnemyActorIdentity& identity);

}  // namespace velm::native_enemy
