#pragma once
// The application shell around the runtime: settings, the SDL window and its event pump, input
// devices, audio output, and the renderer context the Gfx Thread drives.

#include "runtime/runtime.h"

namespace app {

constexpr int kExitWindowFailure = 84;

// Before the standard streams are silenced: starts SDL's video and, unless audio is turned off,
// its sound, so that a missing display (SDL's offscreen and dummy drivers included) or sound
// system is said where the user sees it. Ends the process with 84 or 87 and the reason.
void check_shell_devices();

// Loads the PC settings and fills the renderer, window, per-frame and input groups.
void configure_shell(runtime::RuntimeConfiguration& config);

// The game reset's part of the shell: input_reset and audio_reset_queue, under the input mutex
// and the audio mutex taken together.
void reset_input_and_audio();

// Closes the game controllers and the audio device, then SDL.
void shut_down_shell();

}  // namespace app
