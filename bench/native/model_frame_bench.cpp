// The model simulation's cost per presented frame: 64 models of 40 bones each, every one stepped by
// the game in the current tick, posed at the frame's moment and its bones put back when the frame
// closes. Its floor, alternated in the same loop, is the 64 pose-build calls alone, which the game's
// own frame makes too; the pose build itself is an empty stand-in, so the difference is the
// simulation's own work.

#include "native/model_simulation.h"

#include "game/section00/addresses.h"
#include "game/section00/hook_sites.h"

#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>

namespace model_frame_bench {

using namespace velm::native_model;
namespace site = game::section00::site;

constexpr std::uint32_t kModels = 64;
constexpr std::uint32_t kBones = 40;
constexpr std::uint32_t kModelBase = 0x80100000;
constexpr std::uint32_t kBoneBase = 0x80200000;
constexpr std::uint32_t kBoneArea = 0x2000;
constexpr std::uint32_t kChildren = 0x80380000;
constexpr std::uint32_t kHeaders = 0x80300000;
constexpr std::uint32_t kChannelArray = 0x80310000;
constexpr std::int64_t kTickClock = 1'000'000'000;
constexpr std::int64_t kFrameClock = kTickClock + 6'944'445;

std::uint32_t model_address(std::uint32_t i) { return kModelBase + 0x100 * i; }

// Models registered, drawn and stepped by the game in the tick that began at kTickClock.
void prepare_models(std::uint8_t* rdram, guest_context& ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(game::section00::kRetracesPerStep, 2);
    const auto hook = [&](std::uint32_t site, std::uint32_t a0, std::uint32_t a1) {
        ctx.r[2] = static_cast<std::int32_t>(a0);
        ctx.r[4] = static_cast<std::int32_t>(a0);
        ctx.r[5] = static_cast<std::int32_t>(a1);
        native_model_animation_hook_at(rdram, &ctx, site, kTickClock);
    };
    for (std::uint32_t i = 0; i < kModels; ++i) {
        const std::uint32_t model = model_address(i);
        const std::uint32_t root = kBoneBase + kBoneArea * i;
        const std::uint32_t children = kChildren + 0x100 * i;
        mem.set_u32(model + 0x18, kHeaders + 0x10 * i);
        mem.set_f32(kHeaders + 0x10 * i + 4, 30.0f);
        mem.set_u32(model + 0x5C, root);
        mem.set_u32(model + 0x60, kChannelArray);
        mem.set_f32(model + 0x64, static_cast<float>(i % 29));
        mem.set_u32(root + 12, children);
        mem.set_s32(root + 16, static_cast<std::int32_t>(kBones - 1));
        for (std::uint32_t b = 1; b < kBones; ++b) {
            mem.set_u32(children + 4 * (b - 1), root + 0x84 * b);
        }
        hook(site::kModelCreatedSite, model, 0);
    }
    hook(site::kStepStartSite, 0, 0);
    for (std::uint32_t i = 0; i < kModels; ++i) {
        const std::uint32_t model = model_address(i);
        hook(site::kModelEvaluateSite, model, 0);
        hook(site::kModelAdvanceSite, model, std::bit_cast<std::uint32_t>(1.0f));
        mem.set_f32(model + 0x64, mem.f32(model + 0x64) + 1.0f);
    }
}

void BM_ModelSimulationFrame(benchmark::State& state) {
    test_support::GuestRam ram;
    test_support::add_guest_function(game::section00::fn::velm_s0_800393C4,
                                     [](std::uint8_t*, guest_context* c) { benchmark::DoNotOptimize(c->r[4]); });
    guest_context ctx{};
    prepare_models(ram.rdram(), ctx);
    NativeModelSimulation& simulation = native_model_simulation();
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{};
    Clock::duration floors{};
    std::int64_t rounds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (std::uint32_t i = 0; i < kModels; ++i) {
            guest_context copy = ctx;
            copy.r[4] = static_cast<std::int32_t>(model_address(i));
            get_function(game::section00::fn::velm_s0_800393C4)(ram.rdram(), &copy);
        }
        const Clock::time_point middle = Clock::now();
        native_model_evaluate_frame(simulation, ram.rdram(), &ctx, kFrameClock, 0);
        velm::native_model::native_model_end_native_frame(ram.rdram());
        const Clock::time_point end = Clock::now();
        floors += middle - start;
        frames += end - middle;
        ++rounds;
    }
    const auto microseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(rounds);
    };
    state.counters["frame_us"] = microseconds(frames);
    state.counters["floor_us"] = microseconds(floors);
    velm::native_model::native_model_simulation_reset(simulation);
}
BENCHMARK(BM_ModelSimulationFrame);

}  // namespace model_frame_bench
