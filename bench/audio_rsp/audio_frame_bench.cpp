// One audio frame of a realistic 16-voice command list at 32 kHz: per output chunk of at most 160
// sample frames, every voice loads its compressed samples, decodes them, resamples them and mixes
// them into the dry and wet buses; then the chunk is interleaved and saved. The counter
// "x_real_time" is how many times faster than the frame's play time one frame is made.
// Its floor, alternated with it in every iteration, is the same frame without voices: the segment,
// clear, interleave and save commands and the task's DMEM preparation. "us_per_voice" is what each
// voice adds to it.
#include "against_floor.h"
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"
#include "runtime/guest_memory.h"
#include "synthetic_microcode.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using namespace audio_rsp;

constexpr std::uint32_t kSampleRate = 32000;
constexpr std::uint32_t kFrameSamples = kSampleRate / 60;  // 533
constexpr std::uint32_t kChunk = 160;
constexpr int kVoices = 16;

constexpr std::uint32_t kList = 0x00300000;
constexpr std::uint32_t kCodebook = 0x00310000;
constexpr std::uint32_t kSampleData = 0x00320000;  // compressed voice data
constexpr std::uint32_t kStates = 0x00340000;      // per voice: ADPCM, resampler, mixer
constexpr std::uint32_t kOutput = 0x00350000;

constexpr std::uint32_t kCompressed = 0x200;  // offsets from the sample buffers (DMEM 0x5C0)
constexpr std::uint32_t kDecoded = 0x2E0;
constexpr std::uint32_t kResampled = 0x0;
constexpr std::uint32_t kDryLeft = 0x400;
constexpr std::uint32_t kDryRight = 0x540;
constexpr std::uint32_t kWetLeft = 0x680;
constexpr std::uint32_t kWetRight = 0x7C0;
constexpr std::uint32_t kInterleaved = 0x140;

std::uint32_t cmd(audio::Opcodes op, std::uint32_t flags = 0, std::uint32_t low = 0) {
    return (std::uint32_t{op} << 24) | (flags << 16) | (low & 0xFFFF);
}

class Frame {
public:
    explicit Frame(int voices) : voices_(voices), ram_(16u << 20), mem_(ram_.data()) {
        audio_rsp_test::write_microcode_data(mem_, kGuestRamBase | 0x78B40);
        for (std::uint32_t i = 0; i < 0x10000; ++i) {
            mem_.set_u8(kGuestRamBase | (kSampleData + i), static_cast<std::uint8_t>(i * 2654435761u >> 13));
        }
        for (std::uint32_t i = 0; i < 64; ++i) {
            mem_.set_s16(kGuestRamBase | (kCodebook + 2 * i), static_cast<std::int16_t>((i * 977) % 4000 - 2000));
        }
        build_list();
    }

    void run() {
        std::memset(dmem_image(), 0, kDmemSize);
        const Dmem dmem{dmem_image()};
        for (std::uint32_t i = 0; i < 0xF80; i += 4) {  // word by word, as the task path copies
            dmem.set_u32(i, mem_.u32(kGuestRamBase | (0x78B40 + i)));
        }
        dmem.set_u32(layout::kTaskDataPointer, kList);
        dmem.set_u32(layout::kTaskDataSize, list_bytes_);
        if (velm_aspMain(rdram()) != kExitTaskDone) {
            std::abort();
        }
    }

private:
    std::uint8_t* rdram() { return ram_.data(); }

    void add(std::uint32_t w0, std::uint32_t w1) {
        mem_.set_u32(kGuestRamBase | (kList + list_bytes_), w0);
        mem_.set_u32(kGuestRamBase | (kList + list_bytes_ + 4), w1);
        list_bytes_ += 8;
    }

    void build_list() {
        std::uint32_t output = kOutput;
        for (std::uint32_t done = 0, chunk_index = 0; done < kFrameSamples; done += kChunk, ++chunk_index) {
            const std::uint32_t chunk = std::min(kChunk, kFrameSamples - done);
            const std::uint32_t bytes = 2 * chunk;
            add(cmd(audio::kSegment), 0);
            add(cmd(audio::kClearBuffer, 0, kDryLeft), 4 * 0x140);
            for (int v = 0; v < voices_; ++v) {
                const std::uint32_t state = kStates + 256 * static_cast<std::uint32_t>(v);
                const std::uint32_t frames = (bytes * 3 / 4 + 31) / 32 + 1;  // pitch 0.75: fewer input samples
                const bool first = chunk_index == 0;
                add(cmd(audio::kLoadCodebook, 0, 64), kCodebook);
                add(cmd(audio::kSetBuffers, 0, kCompressed), (kDecoded << 16) | (9 * frames));
                add(cmd(audio::kLoadBuffer),
                    kSampleData + 9 * frames * (static_cast<std::uint32_t>(v) * 8 + chunk_index));
                add(cmd(audio::kSetBuffers, 0, kCompressed), (kDecoded << 16) | (32 * frames));
                add(cmd(audio::kAdpcm, first ? audio::kFlagInit : 0), state);
                add(cmd(audio::kSetBuffers, 0, kDecoded + 32), (kResampled << 16) | bytes);
                add(cmd(audio::kResample, first ? audio::kFlagInit : 0, 0x6000 + 0x100 * static_cast<std::uint32_t>(v)),
                    state + 32);
                if (first) {
                    add(cmd(audio::kSetVolume, 0x06, 0x4000), 0);
                    add(cmd(audio::kSetVolume, 0x04, 0x3000), 0);
                    add(cmd(audio::kSetVolume, 0x02, 0x5000), 0x00010800);
                    add(cmd(audio::kSetVolume, 0x00, 0x1000), 0x0000F800);
                    add(cmd(audio::kSetVolume, 0x08, 0x6000), 0x2000);
                }
                add(cmd(audio::kSetBuffers, 0, kResampled), (kDryLeft << 16) | bytes);
                add(cmd(audio::kSetBuffers, audio::kFlagAuxiliary, kDryRight), (kWetLeft << 16) | kWetRight);
                add(cmd(audio::kEnvelopeMixer, audio::kFlagAuxiliary | (first ? audio::kFlagInit : 0)), state + 64);
            }
            add(cmd(audio::kSetBuffers, 0, 0), (kInterleaved << 16) | bytes);
            add(cmd(audio::kInterleave), (kDryLeft << 16) | kDryRight);
            add(cmd(audio::kSetBuffers, 0, 0), (kInterleaved << 16) | (2 * bytes));
            add(cmd(audio::kSaveBuffer), output);
            output += 2 * bytes;
        }
    }

    int voices_;
    std::vector<std::uint8_t> ram_;
    GuestMemory mem_;
    std::uint32_t list_bytes_ = 0;
};

void BM_AudioFrame16Voices(benchmark::State& state) {
    Frame frame{kVoices};
    Frame floor{0};
    const std::optional<bench_support::AlternatedSeconds> seconds = bench_support::alternate_with_floor(
        state, [&] { frame.run(); }, [&] { floor.run(); });
    if (!seconds) {
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    const double play_seconds = frames * kFrameSamples / kSampleRate;
    state.counters["x_real_time"] = play_seconds / seconds->measured;
    state.counters["floor_x_real_time"] = play_seconds / seconds->floor;
    state.counters["floor_time_ratio"] = seconds->measured / seconds->floor;
    state.counters["us_per_voice"] = 1e6 * (seconds->measured - seconds->floor) / frames / kVoices;
}
BENCHMARK(BM_AudioFrame16Voices)->Unit(benchmark::kMicrosecond);

}  // namespace
