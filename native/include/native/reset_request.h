#pragma once
// The PC menu's reset request: the menu sets it, and the game loop's hook takes it at
// the top of its next pass and asks the runtime for a soft reset of the game.

// Sets the pending request (release store); called by the PC menu's "Reset".
void native_request_game_reset();

namespace velm::native_session {

// Installs velm_native_perform_requested_reset (runtime/native_hooks/game_loop.h).
void install_reset_request_hooks();

}  // namespace velm::native_session
