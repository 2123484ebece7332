#pragma once
// Autosave: when the menu module's save screen is entered with a save slot in use, the game's own
// two save routines write that slot once the screen sits idle, and the PC menu shows the outcome
// for two seconds. The menu module drives it through two hooks (autosave_latch, autosave_run in
// runtime/native_hooks/save_screen.h); the settings switch it through the shell's autosave_set_enabled slot.

#include <cstdint>

namespace app {

enum class AutosaveResult : int { kNone = 0, kSaved = 1, kFailed = 2 };

// Fills the hook slots and registers the per-boot reset.
void install_autosave();
// What the PC menu's drawing pass shows now.
AutosaveResult autosave_result();
// Forgets the latch and the shown result; runs at every boot. The enabled setting survives.
void autosave_reset();

}  // namespace app
