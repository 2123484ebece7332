#pragma once
// The PC menu's cheats: while the health refill is on, the current character's health is held at its
// maximum; while an item cheat is on, the item counter it names reads and stays 99. The mask is set
// by the shell's settings (main thread) and read by the game thread as one word.

namespace velm::native_session {

// Installs native_cheats_set, native_cheats_active (runtime/native_hooks/shell.h), the item count
// and health hooks (runtime/native_hooks/cheats.h) and velm_native_apply_cheats.
void install_cheat_hooks();

}  // namespace velm::native_session
