#pragma once
// The native enemy layer's start with the kinds and the enemy float stores of the sections built in.

#include "native/enemies/enemy_store_sites.h"

#include <string>
#include <vector>

namespace app {

// The store rows the built sections list, each with its section.
std::vector<velm::native_enemy::EnemyStoreSite> section_enemy_store_sites();
// What the program log records at start: per section, the kinds and the store rows still missing.
std::string enemy_motion_coverage_report();

void install_enemy_motion();
void uninstall_enemy_motion();

}  // namespace app
