#pragma once
// The music request memory: a music start the game asked for while other music still played is
// remembered and started once the music slot is free, unless a later music call, a stop or the game
// reset cancels it first. Set and read on the game thread; the flag is stored atomically because
// the game reset clears it from the Game Start Thread.

namespace velm::native_session {

// Installs velm_native_remember_music_request, velm_native_clear_music_request and
// velm_native_replay_music_request (runtime/native_hooks/sound.h), and the clear into the per-boot
// resets.
void install_music_request_hooks();

}  // namespace velm::native_session
