#include "app/audio_output.h"

#include "app/pc_settings.h"
#include "osemu/errors.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace app {

namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
constexpr Uint16 kCallbackFrames = 512;
constexpr std::uint32_t kMaxQueuedSeconds = 2;

struct AudioOutput {
    std::mutex mutex;
    SDL_AudioDeviceID device = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> converted;
};

AudioOutput& output() {
    static AudioOutput instance;
    return instance;
}

std::atomic<bool> g_audio_enabled{true};

[[noreturn]] void fail_with_sdl_error(const char* text) {
    SDL_SetError("%s", text);
    audio_failure(text);
}

void close_device_locked(AudioOutput& out) {
    if (out.device != 0) {
        SDL_CloseAudioDevice(out.device);
        out.device = 0;
        out.rate = 0;
    }
}
}  // namespace

// The standard streams may be silenced already, so the reason also goes to the log.
void audio_failure(const std::string& reason) {
    osemu::fatal_exit("Velmarch-3: audio output failed: " + reason + "\n", kExitAudioFailure);
}

void audio_output_init_from_environment() { g_audio_enabled.store(std::getenv("VELM_NO_AUDIO") == nullptr); }

bool audio_output_enabled() { return g_audio_enabled.load(); }

std::mutex& audio_output_mutex() { return output().mutex; }

void convert_guest_samples(const std::int16_t* guest_samples, std::uint64_t count, std::int32_t volume,
                           std::int16_t* out) {
    // A guest word sits in host order, so its first guest halfword (left) is the upper host half.
    // Source and destination never overlap; saying so lets the compiler vectorise the loop.
    const std::int16_t* __restrict in = guest_samples;
    std::int16_t* __restrict to = out;
    for (std::uint64_t i = 0; i + 1 < count; i += 2) {
        to[i] = static_cast<std::int16_t>(volume * in[i + 1] / 100);
        to[i + 1] = static_cast<std::int16_t>(volume * in[i] / 100);
    }
}

void audio_set_frequency(std::uint32_t hz) {
    if (!g_audio_enabled.load()) {
        return;
    }
    if (hz < kMinAudioRate || hz > kMaxAudioRate) {
        audio_failure("the game asked for " + std::to_string(hz) + " Hz, outside " + std::to_string(kMinAudioRate) +
                      ".." + std::to_string(kMaxAudioRate));
    }
    auto& out = output();
    std::lock_guard lock(out.mutex);
    if (out.device != 0 && out.rate == hz) {
        return;
    }
    close_device_locked(out);
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(hz);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = kChannels;
    wanted.samples = kCallbackFrames;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        audio_failure(std::string("the audio device cannot be opened: ") + SDL_GetError());
    }
    if (obtained.freq != wanted.freq || obtained.format != wanted.format || obtained.channels != wanted.channels) {
        SDL_CloseAudioDevice(device);
        fail_with_sdl_error("Unexpected audio format");
    }
    out.device = device;
    out.rate = hz;
    SDL_PauseAudioDevice(device, 0);
}

void audio_queue_samples(const std::int16_t* guest_samples, std::uint64_t count) {
    if (!g_audio_enabled.load()) {
        return;
    }
    const std::int32_t volume = get_pc_settings().volume;
    auto& out = output();
    std::lock_guard lock(out.mutex);
    if (out.device == 0 || count % 2 != 0 || count > kMaxSamplesPerBuffer) {
        fail_with_sdl_error("Invalid PCM buffer/device");
    }
    if (count == 0) {
        return;
    }
    out.converted.resize(count);
    convert_guest_samples(guest_samples, count, volume, out.converted.data());
    if (SDL_QueueAudio(out.device, out.converted.data(), static_cast<Uint32>(count * sizeof(std::int16_t))) != 0) {
        audio_failure(std::string("the samples cannot be queued: ") + SDL_GetError());
    }
    if (SDL_GetQueuedAudioSize(out.device) > out.rate * kBytesPerFrame * kMaxQueuedSeconds) {
        fail_with_sdl_error("Audio queue exceeded two seconds");
    }
}

std::uint32_t audio_frames_remaining() {
    auto& out = output();
    std::lock_guard lock(out.mutex);
    return out.device == 0 ? 0 : SDL_GetQueuedAudioSize(out.device) / kBytesPerFrame;
}

std::uint32_t audio_device_rate() {
    auto& out = output();
    std::lock_guard lock(out.mutex);
    return out.rate;
}

void audio_reset_queue() {
    auto& out = output();
    if (out.device == 0) {
        return;
    }
    SDL_PauseAudioDevice(out.device, 1);
    SDL_ClearQueuedAudio(out.device);
    SDL_PauseAudioDevice(out.device, 0);
}

void audio_close() {
    auto& out = output();
    std::lock_guard lock(out.mutex);
    close_device_locked(out);
}

}  // namespace app
