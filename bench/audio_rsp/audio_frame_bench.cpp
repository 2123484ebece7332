// One audio frame of a realistic 16-voice command list at 32 kHz: per output chunk of at most 160
// sample frames, every voice loads its compressed samples, decodes them, resamples them and mixes
// them into the dry and wet buses; then the chunk is interleaved and saved. The counter
// "x_real_time" is how many times faster than the frame's play time one frame is made.
// Its floor, alternated with it in every iteration, moves the same bytes between the same places
// with no arithmetic beyond a plain add per mixed sample: the task's DMEM preparation, every
// transfer between guest RAM and DMEM, each command's reads of its input and writes of its output,
// and the read-modify-write of every bus a voice is mixed into. "us_per_voice" is what each voice's
// arithmetic costs above that traffic.
#include "against_floor.h"
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"
#include "runtime/guest_memory.h"
#include "synthetic_microcode.h"

#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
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

// One step of the floor: `read` bytes from `source` and `write` bytes to `destination`, both
// offsets into DMEM or guest RAM; a mix reads the destination too and adds into it.
struct Move {
    enum class Kind { copy, mix } kind;
    bool from_ram;
    bool to_ram;
    std::uint32_t source;
    std::uint32_t destination;
    std::uint32_t read;
    std::uint32_t write;
};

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
        prepare_dmem();
        if (velm_aspMain(rdram()) != kExitTaskDone) {
            std::abort();
        }
    }

    // The frame's memory traffic alone.
    void move_bytes() {
        prepare_dmem();
        for (const Move& move : moves_) {
            std::uint8_t* const from = move.from_ram ? mem_.host(kGuestRamBase | move.source) : dmem_at(move.source);
            std::uint8_t* const to =
                move.to_ram ? mem_.host(kGuestRamBase | move.destination) : dmem_at(move.destination);
            if (move.kind == Move::Kind::mix) {
                add_samples(to, from, move.write);
                continue;
            }
            const std::uint32_t copied = std::min(move.read, move.write);
            std::memmove(to, from, copied);
            std::memset(to + copied, 0, move.write - copied);
        }
    }

private:
    std::uint8_t* rdram() { return ram_.data(); }
    static std::uint8_t* dmem_at(std::uint32_t a) { return dmem_image() + (a & (kDmemSize - 1)); }

    // Eight samples at a time, as the mixer's groups move them.
    static void add_samples(std::uint8_t* bus, const std::uint8_t* input, std::uint32_t bytes) {
        for (std::uint32_t i = 0; i < bytes; i += 16) {
            const __m128i sum = _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bus + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bus + i), sum);
        }
    }

    void prepare_dmem() {
        std::memset(dmem_image(), 0, kDmemSize);
        const Dmem dmem{dmem_image()};
        for (std::uint32_t i = 0; i < 0xF80; i += 4) {  // word by word, as the task path copies
            dmem.set_u32(i, mem_.u32(kGuestRamBase | (0x78B40 + i)));
        }
        dmem.set_u32(layout::kTaskDataPointer, kList);
        dmem.set_u32(layout::kTaskDataSize, list_bytes_);
    }

    // DMEM to DMEM, guest RAM to DMEM and back; buffer offsets are relative to the buffer base.
    void copy(std::uint32_t source, std::uint32_t destination, std::uint32_t read, std::uint32_t write) {
        moves_.push_back({Move::Kind::copy, false, false, source, destination, read, write});
    }
    void load(std::uint32_t ram, std::uint32_t dmem, std::uint32_t bytes) {
        moves_.push_back({Move::Kind::copy, true, false, ram, dmem, bytes, bytes});
    }
    void save(std::uint32_t dmem, std::uint32_t ram, std::uint32_t bytes) {
        moves_.push_back({Move::Kind::copy, false, true, dmem, ram, bytes, bytes});
    }
    void mix(std::uint32_t input, std::uint32_t bus, std::uint32_t bytes) {
        moves_.push_back({Move::Kind::mix, false, false, input, bus, bytes, bytes});
    }
    static std::uint32_t buffer(std::uint32_t offset) { return layout::kBufferBase + offset; }

    // The bytes a voice's commands move: its state in (but on its first chunk) and out, its input
    // read and its output written.
    void voice_traffic(std::uint32_t state, std::uint32_t compressed_ram, std::uint32_t frames, std::uint32_t bytes,
                       bool first) {
        load(kCodebook, layout::kCodebook, 64);
        load(compressed_ram, buffer(kCompressed), 9 * frames);
        const auto with_state = [&](std::uint32_t state_ram, std::uint32_t state_bytes, auto&& work) {
            if (!first) {
                load(state_ram, layout::kStateArea, state_bytes);
            }
            work();
            save(layout::kStateArea, state_ram, state_bytes);
        };
        with_state(state, 32, [&] { copy(buffer(kCompressed), buffer(kDecoded), 9 * frames, 32 * frames + 32); });
        with_state(state + 32, 32, [&] { copy(buffer(kDecoded + 32), buffer(kResampled), bytes * 3 / 4 + 8, bytes); });
        with_state(state + 64, 80, [&] {
            for (const std::uint32_t bus : {kDryLeft, kDryRight, kWetLeft, kWetRight}) {
                mix(buffer(kResampled), buffer(bus), bytes);
            }
        });
    }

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
            copy(0, buffer(kDryLeft), 0, 4 * 0x140);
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
                voice_traffic(state, kSampleData + 9 * frames * (static_cast<std::uint32_t>(v) * 8 + chunk_index),
                              frames, bytes, first);
            }
            add(cmd(audio::kSetBuffers, 0, 0), (kInterleaved << 16) | bytes);
            add(cmd(audio::kInterleave), (kDryLeft << 16) | kDryRight);
            add(cmd(audio::kSetBuffers, 0, 0), (kInterleaved << 16) | (2 * bytes));
            add(cmd(audio::kSaveBuffer), output);
            copy(buffer(kDryLeft), buffer(kInterleaved), bytes, bytes);
            copy(buffer(kDryRight), buffer(kInterleaved) + bytes, bytes, bytes);
            save(buffer(kInterleaved), output, 2 * bytes);
            output += 2 * bytes;
        }
    }

    int voices_;
    std::vector<std::uint8_t> ram_;
    GuestMemory mem_;
    std::uint32_t list_bytes_ = 0;
    std::vector<Move> moves_;
};

void BM_AudioFrame16Voices(benchmark::State& state) {
    Frame frame{kVoices};
    Frame floor{kVoices};
    const std::optional<bench_support::AlternatedSeconds> seconds = bench_support::alternate_with_floor(
        state, [&] { frame.run(); }, [&] { floor.move_bytes(); });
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
