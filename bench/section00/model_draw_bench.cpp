// Building the display list of a frame with 50 heap models of 20 nodes each: every node a mesh
// with one material, drawn with the default draw state.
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

namespace {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kModelData = 0x80300000;
constexpr std::uint32_t kHeap = 0x80400000;
constexpr std::uint32_t kHeapBytes = 0x200000;
constexpr std::uint32_t kList = 0x80800000;
constexpr std::uint32_t kArea = 0x80900000;
constexpr std::uint32_t kNodes = 20;
constexpr std::uint32_t kModels = 50;

// Root and 19 children, each node drawing a mesh of its own.
void plant_model(const GuestMemory& mem) {
    constexpr std::uint32_t kMeshes = 0x100;
    constexpr std::uint32_t kDescs = 0x400;
    constexpr std::uint32_t kItems = 0x800;
    constexpr std::uint32_t kVertices = 0x1000;
    mem.set_u32(kModelData + 0x0C, kMeshes);
    mem.set_u32(kModelData + 0x14, kDescs);
    mem.set_s16(kModelData + 0x2A, 8);
    mem.set_u32(kModelData + 0x2C, kVertices);
    mem.set_u32(kModelData + 0x44, 6);
    mem.set_u32(kModelData + 0x4C, 7);
    for (std::uint32_t n = 0; n < kNodes; ++n) {
        const std::uint32_t desc = kModelData + kDescs + velm_node_desc::kSize * n;
        mem.set_s32(desc, static_cast<std::int32_t>(n));
        mem.set_f32(desc + 0x04, static_cast<float>(n));
        mem.set_f32(desc + 0x1C, 1.0f);
        mem.set_f32(desc + 0x20, 1.0f);
        mem.set_f32(desc + 0x24, 1.0f);
        mem.set_s32(desc + 0x28, n > 0 && n + 1 < kNodes ? 1 : 0);
        mem.set_s32(desc + 0x2C, n == 0 ? 1 : 0);
        const std::uint32_t entry = kModelData + kMeshes + 28 * n;
        const std::uint32_t item = kItems + 48 * n;
        mem.set_u32(entry + 0x00, item);
        mem.set_u32(entry + 0x08, 0xFF);
        mem.set_s32(entry + 0x0C, 26);
        mem.set_s32(entry + 0x18, 39);
        mem.set_u32(kModelData + item + 0x00, 0x2000 + 0x40 * n);
        mem.set_s32(kModelData + item + 0x04, 11);
        mem.set_s32(kModelData + item + 0x08, 14);
        mem.set_s32(kModelData + item + 0x0C, 20);
        mem.set_s32(kModelData + item + 0x10, 22);
        mem.set_u32(kModelData + item + 44, 0);
    }
}

void BM_FrameOfFiftyModels(benchmark::State& state) {
    test_support::GuestRam ram;
    const GuestMemory mem = ram.mem();
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    runtime::add_function_at(runtime::os_call_address<virtual_to_physical_runtime>, virtual_to_physical_runtime);
    plant_model(mem);
    GuestCall{ram.rdram(), &ctx}.arg(kHeap).arg(kHeapBytes).call(velm_heap_init);
    GuestCall{ram.rdram(), &ctx}.call(velm_draw_state_reset);
    mem.set_u32(kCurrentWorkArea, kArea);
    std::vector<std::uint32_t> models;
    for (std::uint32_t m = 0; m < kModels; ++m) {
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

}  // namespace
