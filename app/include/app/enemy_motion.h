#pragma once
// The native enemy layer's start with the kinds and the enemy float stores of the sections built in.

#include <string>

namespace app {

// What the program log records at start: per section, the kinds and the store rows still missing.
std::string enemy_motion_coverage_report();

void install_enemy_motion();
void uninstall_enemy_motion();

}  // namespace app
