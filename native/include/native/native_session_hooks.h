#pragma once
// Installs the native session's and presentation's slots of the native-hook registry: the game
// loop's, the scheduler's, the process slots', the frame publication's and the resource loaders'
// hooks, and the shell's frame-rate setting. Every installed hook ends the program with its message
// shown when an exception escapes it, rather than in std::terminate.

namespace velm::native_session {

void install_native_session_hooks();

}  // namespace velm::native_session
