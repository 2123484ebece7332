#pragma once
// The enemy layer's start: program start hands it the kinds whose routines the built sections
// list, and where its log lines go.

#include "native/enemies/enemy_kinds.h"

#include <vector>

namespace velm::native_enemy {

// Builds the kind table against the overlay tracking's loaded sections, makes it current and fills
// the layer's hook slots.
void install_enemy_motion(const std::vector<EnemyKindRoutines>& routines, EnemyLogSink log);
void uninstall_enemy_motion();

}  // namespace velm::native_enemy
