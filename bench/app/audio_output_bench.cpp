// One audio frame of the game (1,600 stereo frames at 48 kHz) converted and queued on the device.
#include "app/audio_output.h"
#include "app/pc_settings.h"
#include "app/shell.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr std::uint64_t kSamplesPerBuffer = 1600 * 2;

std::vector<std::int16_t> guest_buffer() {
    std::vector<std::int16_t> samples(kSamplesPerBuffer);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(i * 37 - 20000);
    }
    return samples;
}

void BM_ConvertAudioBuffer(benchmark::State& state) {
    const auto guest = guest_buffer();
    std::vector<std::int16_t> out(kSamplesPerBuffer);
    for (auto _ : state) {
        app::convert_guest_samples(guest.data(), kSamplesPerBuffer, 80, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertAudioBuffer);

void BM_QueueAudioBuffer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto folder = std::filesystem::temp_directory_path() / "velm-app-bench-audio";
    std::filesystem::create_directories(folder);
    app::pc_settings_load(folder);
    SDL_Init(SDL_INIT_AUDIO);
    app::audio_output_init_from_environment();
    app::audio_set_frequency(48000);
    const auto guest = guest_buffer();
    for (auto _ : state) {
        app::audio_queue_samples(guest.data(), kSamplesPerBuffer);
        // The device plays in real time; the queue is emptied before it nears two seconds.
        if (app::audio_frames_remaining() > 48000) {
            state.PauseTiming();
            app::reset_input_and_audio();
            state.ResumeTiming();
        }
    }
    app::audio_close();
    SDL_Quit();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_QueueAudioBuffer);

}  // namespace
