#pragma once
// The game's audio buffers on the SDL audio device: opened at the rate the game asks for, each
// buffer converted from guest word order and scaled by the master volume. Every failure ends the
// process with exit code 87, its reason written to standard error and to the log.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace app {

constexpr int kExitAudioFailure = 87;
constexpr std::uint32_t kMinAudioRate = 8000;
constexpr std::uint32_t kMaxAudioRate = 96000;
constexpr std::uint64_t kMaxSamplesPerBuffer = 0x20000;

// Ends the process with kExitAudioFailure, the reason on standard error and in the log.
[[noreturn]] void audio_failure(const std::string& reason);

// Read once when the shell fills its callbacks: VELM_NO_AUDIO set (to any value) turns audio off.
void audio_output_init_from_environment();
bool audio_output_enabled();

void audio_set_frequency(std::uint32_t hz);
// `count` 16-bit samples, two per guest word: the word's halves are swapped back into left, right.
void audio_queue_samples(const std::int16_t* guest_samples, std::uint64_t count);
std::uint32_t audio_frames_remaining();
// The rate the device is open at, 0 while none is: unlike what it still holds, this does not move
// while the device plays.
std::uint32_t audio_device_rate();

// A game reset: pauses the device, drops what is queued and resumes, keeping the device. Runs
// beside input_reset under this mutex and the input mutex, taken together (reset_input_and_audio).
void audio_reset_queue();
std::mutex& audio_output_mutex();
void audio_close();

// The conversion of one buffer: `count` guest samples into `out`, left before right, each scaled
// by `volume` percent with truncation toward zero.
void convert_guest_samples(const std::int16_t* guest_samples, std::uint64_t count, std::int32_t volume,
                           std::int16_t* out);

}  // namespace app
