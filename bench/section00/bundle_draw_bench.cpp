// Building the display list of a frame with 50 bundle models of 20 nodes each: every node moved,
// turned and scaled, every node with a plain mesh, so each costs its three steps, a matrix
// product, the fixed-point slot and the mesh commands.
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/matrix.h"
#include "game/section00/model_bundle.h"
#include "game/section_definitions.h"
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"
#include "trig_constants.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <vector>

namespace bundle_draw_bench {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kBundle = 0x80200000;
constexpr std::uint32_t kHeap = 0x80400000;
constexpr std::uint32_t kArea = 0x8010E418;
constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kModels = 50;
constexpr std::int32_t kNodes = 20;
constexpr std::uint32_t kTableOffset = 0x100;
constexpr std::uint32_t kMeshOffset = 0x800;

void set_words(GuestMemory mem, std::uint32_t at, std::initializer_list<std::uint32_t> words) {
    for (const std::uint32_t w : words) {
        mem.set_u32(at, w);
        at += 4;
    }
}
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// A ternary tree: node p's children are 3p + 1 .. 3p + 3, the last node is 19.
void plant_bundle(GuestMemory mem) {
    set_words(mem, kBundle, {0, 2, 0x06070809, 1, 0, kTableOffset, 0, bits(1.0f), kMeshOffset});
    for (std::int32_t i = 0; i < kNodes; ++i) {
        const std::int32_t first = 3 * i + 1;
        const bool last_of_group = i == 0 || i % 3 == 0 || i == kNodes - 1;
        const float f = static_cast<float>(i);
        set_words(mem, kBundle + kTableOffset + 48 * static_cast<std::uint32_t>(i),
                  {1, bits(1.0f + f), bits(-2.0f), bits(0.5f * f), bits(10.0f + f), bits(20.0f), bits(-5.0f * f),
                   bits(1.0f), bits(1.25f), bits(0.75f), last_of_group ? 0u : 1u,
                   first < kNodes ? static_cast<std::uint32_t>(first - i) : 0u});
    }
    set_words(mem, kBundle + kMeshOffset, {0x01003006, 0x06000900, 0x05000204, 0, 0xDF000000, 0});
}

void register_section0() {
    const game::SectionDefinition& section = velm_section00_definition();
    for (const runtime::FunctionEntry& entry : section.functions) {
        runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
    }
}

void BM_BundleFrame50Models20Nodes(benchmark::State& state) {
    test_support::GuestRam ram;
    const GuestMemory mem = ram.mem();
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kStackTop);
    register_section0();
    section00_test::plant_trig_constants(mem);
    for (const std::uint32_t factor : {kRotateXDegreesToRadians, kRotateYDegreesToRadians, kRotateZDegreesToRadians}) {
        mem.set_f32(factor, 0.017453292f);
    }
    set_words(mem, kDefaultStepOrder, {0x11, 0x13, 0x15, 0x33, 0x34, 0x35});
    mem.set_u32(kCurrentWorkArea, kArea);
    set_words(mem, kArea + kBaseMatrixOffset,
              {0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0x00000001, 0, 0, 0, 0, 0, 0, 0, 0});
    plant_bundle(mem);
    GuestCall{ram.rdram(), &ctx}.arg(kHeap).arg(0x40000u).call(velm_heap_init);
    const std::uint32_t info = GuestCall{ram.rdram(), &ctx}.arg(kBundle).call(velm_bundle_prepare).v0();
    mem.set_u32(bundle_state::kInfo, info);
    std::vector<std::uint32_t> instances;
    for (std::uint32_t m = 0; m < kModels; ++m) {
        instances.push_back(GuestCall{ram.rdram(), &ctx}.arg(kBundle).arg(0u).call(velm_bundle_instance_create).v0());
    }
    for (auto _ : state) {
        mem.set_u32(kDisplayListPointer, kList);
        std::uint32_t slot = 0;
        for (const std::uint32_t instance : instances) {
            slot = GuestCall{ram.rdram(), &ctx}
                       .arg(instance)
                       .arg(kDisplayListPointer)
                       .arg(kBundle)
                       .arg(kBundle)
                       .arg(kBundle)
                       .arg(kBundle)
                       .arg(slot)
                       .call(velm_bundle_instance_draw)
                       .v0();
        }
        if (slot != kModels * kNodes) {
            state.SkipWithError("the frame did not load one matrix slot per node");
            break;
        }
        benchmark::DoNotOptimize(slot);
    }
    state.SetLabel("50 models x 20 nodes per frame");
}
BENCHMARK(BM_BundleFrame50Models20Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace bundle_draw_bench
