#pragma once
// The keyboard and up to four game controllers, read once per pass of the main loop into the four
// player records that the game's controller reads take (under the input mutex).

#include "app/input_state.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <mutex>

namespace app {

// Read once when the shell fills its callbacks: VELM_NO_INPUT set (to any value) turns input off.
void input_devices_init_from_environment();

// The per-pass evaluation, on the main thread.
void input_update(SDL_Window* window);
// Mouse-wheel amounts from the event pump, for the camera zoom.
void input_camera_wheel(float amount);
void input_set_background_hint(bool background);
// The passes input_update has finished. A watcher that changed a device waits for two more: the
// second read the devices after the change, so the player records the game reads hold it.
std::uint64_t input_passes();

// The controller layer's reads, from guest threads. Outputs are zero unless the port is read.
bool input_get(int port, std::uint16_t* buttons, float* x, float* y);
// 1 (a standard controller without a pak) for a port that is read, else 0 (no device).
std::uint64_t input_device_info(int port);
// Bit 0 while input is on; bits 1..3 for connected players 2..4.
std::uint8_t input_connected_mask();
// Installs the native-hook registry's slot of the mask above, which the overlay tracking asks.
void install_input_hooks();

// A game reset: clears the player records and player 1's Z state. Runs beside audio_reset_queue
// under this mutex and the audio output's, taken together (reset_input_and_audio, app/shell.h).
void input_reset();
// Guards the player records and the PC menu's state.
std::mutex& input_devices_mutex();
// Closes the controllers and clears the player records as input_reset does.
void input_shutdown();

}  // namespace app
