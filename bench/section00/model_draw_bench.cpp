// Building the display list of a frame with 50 heap models of 20 nodes each: every node a mesh
// with one material, drawn with the default draw state (fifty_model_frame.h).
#include "fifty_model_frame.h"
#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_draw.h"
#include "game/section00/model_instance.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace model_draw_bench {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kModelData = 0x80300000;
constexpr std::uint32_t kHeap = 0x80400000;
constexpr std::uint32_t kHeapBytes = 0x200000;
constexpr std::uint32_t kList = 0x80800000;
constexpr std::uint32_t kArea = 0x80900000;
void BM_FrameOfFiftyModels(benchmark::State& state) {
    test_support::GuestRam ram;
    const GuestMemory mem = ram.mem();
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    runtime::add_function_at(runtime::os_call_address<virtual_to_physical_runtime>, virtual_to_physical_runtime);
    section00_test::plant_frame_model(mem, kModelData);
    GuestCall{ram.rdram(), &ctx}.arg(kHeap).arg(kHeapBytes).call(velm_heap_init);
    GuestCall{ram.rdram(), &ctx}.call(velm_draw_state_reset);
    mem.set_u32(kCurrentWorkArea, kArea);
    std::vector<std::uint32_t> models;
    for (std::uint32_t m = 0; m < section00_test::kFrameModels; ++m) {
        models.push_back(GuestCall{ram.rdram(), &ctx}.arg(kModelData).call(velm_model_create).v0());
    }
    for (auto _ : state) {
        mem.set_u32(kDisplayListPointer, kList);
        mem.set_u32(kMatrixSlotCounter, 0);
        for (const std::uint32_t model : models) {
            GuestCall{ram.rdram(), &ctx}.arg(model).call(velm_model_draw);
        }
        benchmark::DoNotOptimize(mem.u32(kDisplayListPointer));
    }
    state.counters["commands"] = static_cast<double>((mem.u32(kDisplayListPointer) - kList) / 8);
}
BENCHMARK(BM_FrameOfFiftyModels)->Unit(benchmark::kMicrosecond);

}  // namespace model_draw_bench
