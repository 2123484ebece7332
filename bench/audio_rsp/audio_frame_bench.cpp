// One audio frame of a realistic 16-voice command list at 32 kHz with the reverb and the buses (see
// synthetic_frame.h). The counter "x_real_time" is how many times faster than the frame's play
// time one frame is made.
// Its floor, alternated with it in every iteration, moves the same bytes between the same places
// with no arithmetic beyond a plain add per mixed sample: the task's DMEM preparation, every
// transfer between guest RAM and DMEM, each command's reads of its input and writes of its output,
// and the read-modify-write of every buffer a voice or the reverb is mixed into. "us_per_voice" is
// what each voice's share of the frame's arithmetic costs above that traffic. The frame runs on each
// build of the hot handlers the host can run ("sse2", "avx2"); the host's best is what it plays on.
#include "against_floor.h"
#include "audio_rsp/dmem.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"
#include "audio_rsp/vector_path.h"
#include "runtime/guest_memory.h"
#include "synthetic_frame.h"

#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace audio_rsp;
using audio_rsp_test::FrameMove;
using audio_rsp_test::SyntheticFrame;

class Frame {
public:
    Frame() : ram_(16u << 20), mem_(ram_.data()), frame_(mem_) {}

    void run() {
        prepare_dmem();
        if (velm_aspMain(ram_.data()) != kExitTaskDone) {
            std::abort();
        }
    }

    // The frame's memory traffic alone.
    void move_bytes() {
        prepare_dmem();
        for (const FrameMove& move : frame_.moves()) {
            std::uint8_t* const from = move.from_ram ? mem_.host(kGuestRamBase | move.source) : dmem_at(move.source);
            std::uint8_t* const to =
                move.to_ram ? mem_.host(kGuestRamBase | move.destination) : dmem_at(move.destination);
            if (move.kind == FrameMove::Kind::mix) {
                add_samples(to, from, move.write);
                continue;
            }
            const std::uint32_t copied = std::min(move.read, move.write);
            std::memmove(to, from, copied);
            std::memset(to + copied, 0, move.write - copied);
        }
    }

private:
    static std::uint8_t* dmem_at(std::uint32_t a) { return dmem_image() + (a & (kDmemSize - 1)); }

    // Eight samples at a time, as the mixers' groups move them.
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
            dmem.set_u32(i, mem_.u32(kGuestRamBase | (SyntheticFrame::kMicrocodeData + i)));
        }
        dmem.set_u32(layout::kTaskDataPointer, SyntheticFrame::kList);
        dmem.set_u32(layout::kTaskDataSize, frame_.list_bytes());
    }

    std::vector<std::uint8_t> ram_;
    GuestMemory mem_;
    SyntheticFrame frame_;
};

void BM_AudioFrame16Voices(benchmark::State& state, VectorPath path) {
    pin_vector_path(path);
    Frame frame;
    Frame floor;
    const std::optional<bench_support::AlternatedSeconds> seconds = bench_support::alternate_with_floor(
        state, [&] { frame.run(); }, [&] { floor.move_bytes(); });
    unpin_vector_path();
    if (!seconds) {
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    const double play_seconds = frames * SyntheticFrame::kFrameSamples / SyntheticFrame::kSampleRate;
    state.counters["x_real_time"] = play_seconds / seconds->measured;
    state.counters["floor_x_real_time"] = play_seconds / seconds->floor;
    state.counters["floor_time_ratio"] = seconds->measured / seconds->floor;
    state.counters["us_per_voice"] = 1e6 * (seconds->measured - seconds->floor) / frames / SyntheticFrame::kVoices;
}
const bool registered = [] {
    for (const auto& [path, name] : {std::pair{VectorPath::sse2, "BM_AudioFrame16Voices/sse2"},
                                     std::pair{VectorPath::avx2, "BM_AudioFrame16Voices/avx2"}}) {
        if (host_supports(path)) {
            benchmark::RegisterBenchmark(name, BM_AudioFrame16Voices, path)->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
