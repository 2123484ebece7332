// One audio frame of 368 samples at 32 kHz: 16 looping voices (half of them ADPCM, half 16-bit,
// each at its own pitch) through the reverb with a low-pass and a chorus section, and a client that
// changes every voice's volume and pitch on each call, as the sequencer does. The counter
// audio_seconds is the real-time factor: of the synthesizer building the command list, of the audio
// microcode running that list, and of both.
#include "audio_rsp/dmem.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"
#include "game/section.h"
#include "game/section00/audio_heap.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"
#include "game/section_definitions.h"
#include "runtime/guest_call.h"
#include "synthetic_microcode.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kSynth = 0x800DAE80;
constexpr std::uint32_t kConfig = 0x80300000;
constexpr std::uint32_t kHeap = 0x80300100;
constexpr std::uint32_t kHeapBlock = 0x80310000;
constexpr std::uint32_t kDmaSetup = 0x80400000;
constexpr std::uint32_t kDmaCallback = 0x80400100;
constexpr std::uint32_t kClientHandler = 0x80400200;
constexpr std::uint32_t kClient = 0x80340000;
constexpr std::uint32_t kVoices = 0x80320000;
constexpr std::uint32_t kVoiceConfig = 0x80321000;
constexpr std::uint32_t kWaves = 0x80330000;
constexpr std::uint32_t kLoops = 0x80331000;
constexpr std::uint32_t kCodebook = 0x80332000;
constexpr std::uint32_t kSamples = 0x80500000;
constexpr std::uint32_t kPreset = 0x800770F8;
constexpr std::uint32_t kCommands = 0x80600000;
constexpr std::uint32_t kCountWord = 0x80340100;
constexpr std::uint32_t kVoiceCount = 16;
constexpr std::int32_t kRate = 32000;
constexpr std::uint32_t kFrameSamples = 368;

void plant_game_data(const GuestMemory& mem) {
    for (std::int32_t i = 0; i < 128; ++i) {
        mem.set_s16(0x800774C0 + 2 * i, static_cast<std::int16_t>(std::lround(32767 * std::cos(i / 127.0 * 1.5708))));
    }
    for (std::uint32_t j = 0; j < 8; ++j) {
        mem.set_f64(0x8007E590 + 8 * j, std::log2(1.0 + j / 8.0));
    }
    const double ramp[] = {1.0, 4096.0, 2.0, 0.5, 1.0, 8.0, 3.0, 8192.0, 1.0, 65536.0};
    for (std::uint32_t k = 0; k < 10; ++k) {
        mem.set_f64(0x8007E5D0 + 8 * k, ramp[k]);
    }
    mem.set_f64(0x8007E6A0, 1000000.0);
    mem.set_f64(0x8007E6A8, 0.5);
    mem.set_f64(0x8007E6B0, 1000000.0);
    mem.set_f64(0x8007E6B8, 0.5);
    mem.set_f64(0x8007E620, 1.99996);
    mem.set_f64(0x8007E3B0, 1000.0);
    mem.set_f64(0x8007E4F0, 16384.0);
    mem.set_f64(0x8007E680, 1.0);
    mem.set_f64(0x8007E688, 2.0);
    mem.set_f64(0x8007E690, 0.5);
    const std::uint32_t preset[] = {2,      4000, 800, 1600,   0x2000, 0x1000, 0x3000, 0,  0,
                                    0x2800, 120,  480, 0x1800, 0x0800, 0x2400, 500,    20, 0};
    for (std::uint32_t i = 0; i < std::size(preset); ++i) {
        mem.set_u32(kPreset + 4 * i, preset[i]);
    }
    mem.set_s32(0x80077280, 1);
    mem.set_u32(0x80077284, kPreset);
    mem.set_u32(0x80077288, 0);
    for (std::uint32_t i = 0; i < 0x10000; i += 2) {
        mem.set_s16(kSamples + i, static_cast<std::int16_t>(i * 37));
    }
    mem.set_u32(kCodebook, 2);
    mem.set_u32(kCodebook + 4, 2);
}

// Voice i loops its own wave table: even voices ADPCM, odd ones 16-bit samples.
void start_voices(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kVoiceCount; ++i) {
        const std::uint32_t voice = kVoices + 32 * i;
        const std::uint32_t wave = kWaves + 32 * i;
        const std::uint32_t loop = kLoops + 64 * i;
        const bool adpcm = i % 2 == 0;
        mem.set_u32(wave, kSamples + 0x100 * i);
        mem.set_u32(wave + 4, adpcm ? 9 * 400 : 2 * 6000);
        mem.set_u8(wave + 8, adpcm ? 0 : 1);
        mem.set_u32(wave + 12, loop);
        mem.set_u32(wave + 16, kCodebook);
        mem.set_u32(loop, adpcm ? 16 : 100);
        mem.set_u32(loop + 4, adpcm ? 6000 : 5000);
        mem.set_u32(loop + 8, 0xFFFFFFFF);
        mem.set_s16(kVoiceConfig, static_cast<std::int16_t>(10 + i));
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(kVoiceConfig).call(velm_synth_alloc_voice);
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(wave).call(velm_synth_start_voice);
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(i * 8).call(velm_synth_set_pan);
        GuestCall{rdram, ctx}.arg(kSynth).arg(voice).arg(i * 5).call(velm_synth_set_fx_mix);
    }
}

// The synthesizer of the frames below, created by the game's own routines with 16 voices started
// and a client that changes them on every call.
class SynthFrames {
public:
    SynthFrames() : rdram_(ram_.rdram()), mem_(ram_.mem()) {
        guest_context_clear(&ctx_);
        ctx_.r[reg::sp] = guest_sext32(kStackTop);
        const game::SectionDefinition& section = velm_section00_definition();
        for (const runtime::FunctionEntry& entry : section.functions) {
            runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
        }
        test_support::add_guest_function(kDmaSetup,
                                         [](std::uint8_t*, guest_context* c) { guest_return(c, kDmaCallback); });
        test_support::add_guest_function(kDmaCallback, [](std::uint8_t*, guest_context* c) {
            guest_return(c, static_cast<std::uint32_t>(c->r[reg::a0]) & 0x1FFFFFFF);
        });
        test_support::add_guest_function(kClientHandler, [this](std::uint8_t* r, guest_context* c) {
            ++tick_;
            for (std::uint32_t i = 0; i < kVoiceCount; ++i) {
                const std::uint32_t voice = kVoices + 32 * i;
                const float pitch = 0.5f + static_cast<float>((i * 7 + tick_) % 15) / 10.0f;
                GuestCall{r, c}
                    .arg(kSynth)
                    .arg(voice)
                    .arg(0x2000 + ((i + tick_) % 8) * 0x800)
                    .arg(16666u)
                    .call(velm_synth_set_volume);
                GuestCall{r, c}
                    .arg(kSynth)
                    .arg(voice)
                    .arg(std::bit_cast<std::uint32_t>(pitch))
                    .call(velm_synth_set_pitch);
            }
            guest_return(c, 16666u);
        });
        plant_game_data(mem_);

        mem_.set_u32(kSynthPointer, kSynth);
        GuestCall{rdram_, &ctx_}.arg(kHeap).arg(kHeapBlock).arg(0x40000u).call(velm_audio_heap_init);
        mem_.set_s32(kConfig + 0x04, kVoiceCount);
        mem_.set_s32(kConfig + 0x08, 256);
        mem_.set_u32(kConfig + 0x10, kDmaSetup);
        mem_.set_u32(kConfig + 0x14, kHeap);
        mem_.set_s32(kConfig + 0x18, kRate);
        mem_.set_u8(kConfig + 0x1C, kReverbEffectType);
        mem_.set_u32(kConfig + 0x20, kPreset);
        GuestCall{rdram_, &ctx_}.arg(kSynth).arg(kConfig).call(velm_audio_synth_create);
        start_voices(rdram_, &ctx_);
        mem_.set_u32(kClient + 8, kClientHandler);
        GuestCall{rdram_, &ctx_}.arg(kSynth).arg(kClient).call(velm_synth_add_client);
        audio_rsp_test::write_microcode_data(mem_, kMicrocodeData);
    }

    // Builds the next frame's command list; returns its size in bytes.
    std::uint32_t build() {
        const auto end = GuestCall{rdram_, &ctx_}
                             .arg(kCommands)
                             .arg(kCountWord)
                             .arg(0x00380000u)
                             .arg(kFrameSamples)
                             .call(velm_synth_build_frame);
        return end.v0() - kCommands;
    }

    // Runs a command list of `bytes` at kCommands on the audio microcode, as the SP task path does.
    void run_microcode(std::uint32_t bytes) {
        std::memset(audio_rsp::dmem_image(), 0, audio_rsp::kDmemSize);
        const audio_rsp::Dmem dmem{audio_rsp::dmem_image()};
        for (std::uint32_t i = 0; i < kMicrocodeDataSize; i += 4) {  // word by word, as the task path copies
            dmem.set_u32(i, mem_.u32(kMicrocodeData + i));
        }
        dmem.set_u32(audio_rsp::layout::kTaskDataPointer, kCommands & 0x1FFFFFFF);
        dmem.set_u32(audio_rsp::layout::kTaskDataSize, bytes);
        if (velm_aspMain(rdram_) != audio_rsp::kExitTaskDone) {
            std::abort();
        }
    }

    std::int32_t command_count() const { return mem_.s32(kCountWord); }

private:
    static constexpr std::uint32_t kMicrocodeData = 0x80478B40;
    static constexpr std::uint32_t kMicrocodeDataSize = 0xF80;

    test_support::GuestRam ram_;
    std::uint8_t* rdram_;
    GuestMemory mem_;
    guest_context ctx_{};
    std::uint32_t tick_ = 0;
};

void count_audio_seconds(benchmark::State& state) {
    state.counters["audio_seconds"] = benchmark::Counter(
        static_cast<double>(kFrameSamples) / kRate * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SynthFrameOf16Voices(benchmark::State& state) {
    SynthFrames frames;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frames.build());
    }
    state.counters["commands"] = frames.command_count();
    count_audio_seconds(state);
}
BENCHMARK(BM_SynthFrameOf16Voices)->Unit(benchmark::kMicrosecond);

// The microcode alone on the game's whole command list of one such frame: every voice, the reverb's
// delay-line loads and saves, its filter sections and the buses.
void BM_MicrocodeOnFullFrame(benchmark::State& state) {
    SynthFrames frames;
    const std::uint32_t bytes = frames.build();
    for (auto _ : state) {
        frames.run_microcode(bytes);
        benchmark::ClobberMemory();
    }
    state.counters["commands"] = frames.command_count();
    count_audio_seconds(state);
}
BENCHMARK(BM_MicrocodeOnFullFrame)->Unit(benchmark::kMicrosecond);

// The whole audio frame: the synthesizer builds the list and the microcode runs it.
void BM_SynthAndMicrocodeFrame(benchmark::State& state) {
    SynthFrames frames;
    for (auto _ : state) {
        frames.run_microcode(frames.build());
        benchmark::ClobberMemory();
    }
    count_audio_seconds(state);
}
BENCHMARK(BM_SynthAndMicrocodeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
