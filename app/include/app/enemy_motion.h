#pragma once
// The native enemy layer's start with the kinds of the sections built in.

namespace app {

void install_enemy_motion();
void uninstall_enemy_motion();

}  // namespace app
