// The native cutscene timeline's cost per presented frame at 144 Hz in a 20 Hz cutscene: each
// round is one game tick, its Source boundaries (the watched words put back, the image before the
// participant step, the new snapshot on that image) and the seven native frames drawn in it, each
// checking live guest RAM against the snapshot, running the cutscene's steps on the tick's image
// under a write journal, publishing the watched words and rolling the image back. The steps are a
// scripted stand-in that moves twenty participants. Two floors are alternated in the same loop:
// those steps alone, run as often on guest RAM, and an 8 MiB copy of guest RAM into an image, what
// a frame would cost that began with a fresh copy. frame_us is a frame's advance alone;
// the tick's boundaries, which copy live guest RAM twice, are boundaries_us per tick.

#include "native/cutscene_timeline.h"

#include "game/section00/overlay_hooks.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_ram_image.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace cutscene_timeline_bench {

using namespace velm::native_cutscene;

constexpr std::uint32_t kActors = 20;
constexpr std::uint32_t kObjects = 0x804B1D9C;
constexpr std::uint32_t kObjectStride = 204;
constexpr std::uint32_t kWorkBlocks = 0x804C0000;
constexpr std::uint32_t kFramesPerTick = 7;  // 144 Hz over a 20 Hz tick
constexpr std::uint32_t kSection0Rom = 0x1000;
constexpr std::uint32_t kCommonRom = 0x5E400;
constexpr std::uint32_t kWorldRom = 0x70A50;
constexpr std::uint32_t kRomDma = 0x8002730C;

std::uint32_t participant(std::uint32_t i) { return kParticipants + kParticipantSize * i; }
std::uint32_t object(std::uint32_t i) { return kObjects + kObjectStride * i; }

// The scripted step: every participant walks and turns by one tick.
void participant_step(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kActors; ++i) {
        mem.set_f32(participant(i) + 24, mem.f32(participant(i) + 24) + 1.5f);
        mem.set_f32(object(i) + 0x9C, mem.f32(object(i) + 0x9C) + 2.0f);
        mem.set_f32(object(i) + 0x10, mem.f32(object(i) + 0x10) + 0.25f);
    }
}

void empty_step(std::uint8_t*, guest_context*) {}

// The world module and the common overlay loaded through the overlay tracking, its processes
// running and a cutscene of twenty participants and one camera playing.
class Cutscene {
public:
    Cutscene() {
        functions_.assign(3, {test_support::make_guest_function(empty_step), 0x10, 4});
        records_ = {{kSection0Rom, 0x80025C00, 0x10000, 0, &functions_[0], 1, nullptr, 0, 0},
                    {kCommonRom, 0x80100000, 0x1000, 0, &functions_[1], 1, nullptr, 0, 1},
                    {kWorldRom, 0x801B8ED0, 0x2000, 0, &functions_[2], 1, nullptr, 0, 3, {1}}};
        runtime::register_section_table({records_.data(), records_.size(), 50}, {nullptr, 0});
        runtime::register_overlay_hooks(game::section00::kOverlayHooks);
        runtime::reset_sections();
        runtime::load_sections_in_rom_range(kSection0Rom, 0x80025C00, 0x10000);
        runtime::overlay_tracking_reset();
        load(kCommonRom, 0x80100000, 0x1000);
        load(kWorldRom, 0x801B8ED0, 0x2000);
        test_support::add_guest_function(0x801E3768, participant_step);
        for (const std::uint32_t step : {0x801E0760u, 0x801BBDDCu, 0x8002F064u}) {
            test_support::add_guest_function(step, empty_step);
        }
        const GuestMemory mem = ram_.mem();
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            mem.set_u32(0x801A44F0 + 20 * slot, 2);
            mem.set_u32(0x801A44FC + 20 * slot, slot);
            mem.set_u32(0x801A4500 + 20 * slot, slot == 0 ? 0x801BB730 : 0x801BB848);
        }
        mem.set_u32(kCutsceneWord, 1);
        mem.set_u32(0x801AA648, 1);
        mem.set_u32(0x801A9500, 1);
        mem.set_u16(kCameraControllers + 52, 1);
        for (std::uint32_t i = 0; i < kActors; ++i) {
            mem.set_u16(participant(i) + 4, 1);
            mem.set_u32(participant(i), object(i));
            mem.set_f32(participant(i) + 200, -1.0f);
            mem.set_u32(object(i) + 0x98, kWorkBlocks + 0x100 * i);
            mem.set_u32(object(i) + 0x94, 1);
        }
        ctx_.r[29] = static_cast<std::int32_t>(0x80300000u);
    }
    ~Cutscene() { velm::native_cutscene::native_cutscene_release(nullptr); }
    Cutscene(const Cutscene&) = delete;
    Cutscene& operator=(const Cutscene&) = delete;

    std::uint8_t* rdram() const { return ram_.rdram(); }
    guest_context* ctx() { return &ctx_; }

private:
    void load(std::uint32_t rom, std::uint32_t ram, std::uint32_t size) {
        guest_context copy{};
        copy.r[4] = static_cast<std::int32_t>(rom);
        copy.r[5] = static_cast<std::int32_t>(ram);
        copy.r[6] = static_cast<std::int32_t>(size);
        velm_native_function_entry_hook(ram_.rdram(), &copy, kRomDma, kSection0Rom);
        velm_native_commit_overlay_dma();
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    std::vector<runtime::FunctionEntry> functions_;
    std::vector<runtime::SectionRecord> records_;
};

std::int64_t steady_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_CutsceneTimelineFrame(benchmark::State& state) {
    Cutscene cutscene;
    std::uint8_t* rdram = cutscene.rdram();
    guest_context* ctx = cutscene.ctx();
    velm::native_cutscene::native_cutscene_acquire(rdram, steady_now(), 3);
    const runtime::GuestRamImage copy_floor;
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{};
    Clock::duration boundaries{};
    Clock::duration step_floors{};
    Clock::duration copy_floors{};
    std::int64_t rounds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (std::uint32_t f = 0; f <= kFramesPerTick; ++f) {
            participant_step(rdram, ctx);
        }
        const Clock::time_point stepped = Clock::now();
        for (std::uint32_t f = 1; f <= kFramesPerTick; ++f) {
            copy_floor.copy_from(rdram);
        }
        const Clock::time_point copied = Clock::now();
        // The tick (at the clock's times, as the boundaries take them): its start (the last frame's
        // words go back), the image before the participant step, the step, and its end with the new
        // snapshot.
        native_cutscene_boundary(rdram, ctx, 0);
        native_cutscene_boundary(rdram, ctx, 2);
        native_cutscene_boundary(rdram, ctx, 1);
        const Clock::time_point bounded = Clock::now();
        for (std::uint32_t f = 1; f <= kFramesPerTick; ++f) {
            native_cutscene_advance(rdram, ctx, steady_now(), native_cutscene_equations);
        }
        const Clock::time_point end = Clock::now();
        step_floors += stepped - start;
        copy_floors += copied - stepped;
        boundaries += bounded - copied;
        frames += end - bounded;
        ++rounds;
    }
    const auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    const auto per_frame = [&](Clock::duration d) { return micros(d) / static_cast<double>(rounds * kFramesPerTick); };
    state.counters["frame_us"] = per_frame(frames);
    state.counters["floor_steps_us"] = per_frame(step_floors);
    state.counters["floor_full_copy_us"] = per_frame(copy_floors);
    state.counters["boundaries_us"] = micros(boundaries) / static_cast<double>(rounds);
}
BENCHMARK(BM_CutsceneTimelineFrame);

}  // namespace cutscene_timeline_bench
