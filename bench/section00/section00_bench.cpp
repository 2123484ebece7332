// Per-call cost of the leaf routines the whole game leans on (sine, square root, a 4x4 matrix
// product) and of one ground query in a room of 1,000 collision triangles.
#include "game/section00/collision.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"
#include "trig_constants.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <iterator>
#include <numbers>

namespace section00_bench {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80300000;

struct Guest {
    Guest() {
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kStackTop);
    }
    test_support::GuestRam ram;
    guest_context ctx{};
};

constexpr int kCallsPerIteration = 1'000'000;

void set_per_call(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerIteration,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Sinf(benchmark::State& state) {
    Guest g;
    section00_test::plant_trig_constants(g.ram.mem());
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kCallsPerIteration; ++i) {
            sum += GuestCall{g.ram.rdram(), &g.ctx}.f12(static_cast<float>(i & 1023) * 0.01f).call(velm_sinf).f0();
        }
        benchmark::DoNotOptimize(sum);
    }
    set_per_call(state);
}
BENCHMARK(BM_Sinf)->Unit(benchmark::kMillisecond);

void BM_Sqrtf(benchmark::State& state) {
    Guest g;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kCallsPerIteration; ++i) {
            sum += GuestCall{g.ram.rdram(), &g.ctx}.f12(static_cast<float>(i)).call(velm_sqrtf).f0();
        }
        benchmark::DoNotOptimize(sum);
    }
    set_per_call(state);
}
BENCHMARK(BM_Sqrtf)->Unit(benchmark::kMillisecond);

void BM_MatrixMultiply(benchmark::State& state) {
    Guest g;
    constexpr std::uint32_t kA = 0x80200000;
    constexpr std::uint32_t kB = 0x80200040;
    for (std::uint32_t i = 0; i < 16; ++i) {
        g.ram.mem().set_f32(kA + 4 * i, 0.5f + static_cast<float>(i));
        g.ram.mem().set_f32(kB + 4 * i, 1.0f / (1.0f + static_cast<float>(i)));
    }
    for (auto _ : state) {
        for (int i = 0; i < kCallsPerIteration; ++i) {
            GuestCall{g.ram.rdram(), &g.ctx}.arg(kA).arg(kB).arg(kA).call(velm_mtxf_multiply);
        }
        benchmark::DoNotOptimize(g.ram.mem().u32(kA));
    }
    set_per_call(state);
}
BENCHMARK(BM_MatrixMultiply)->Unit(benchmark::kMillisecond);

// A 500 x 500 room in 5 x 5 cells of 100 units; every cell lists 40 triangles (20 stacked floors
// of two halves each), 1,000 in all, and the query lands inside all of its cell's triangles.
void BM_CollisionGroundQuery(benchmark::State& state) {
    Guest g;
    const GuestMemory mem = g.ram.mem();
    constexpr std::uint32_t kMesh = 0x80400000;
    constexpr std::uint32_t kCells = 25;
    constexpr std::uint32_t kPerCell = 40;
    constexpr std::uint32_t kTriangles = 0x100;
    constexpr std::uint32_t kLists = kTriangles + collision::kTriangleSize * kCells * kPerCell;
    constexpr std::uint32_t kHeads = kLists + 2 * kCells * (kPerCell + 1);
    mem.set_f64(collision::kSnapAddPositiveX, 0.5);
    mem.set_f64(collision::kSnapSubtractNegativeX, 0.5);
    mem.set_f64(collision::kSnapAddPositiveZ, 0.5);
    mem.set_f64(collision::kSnapSubtractNegativeZ, 0.5);
    mem.set_f64(collision::kCellsPerUnit, 0.01);
    mem.set_f64(collision::kStartBestGround, collision::kNoGround);
    mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
    const std::uint32_t header[] = {0, 0, 500, 500, kTriangles, kLists, kHeads};
    for (std::uint32_t i = 0; i < std::size(header); ++i) {
        mem.set_u32(kMesh + 4 * i, header[i]);
    }
    for (std::uint32_t cell = 0; cell < kCells; ++cell) {
        const float x0 = 100.0f * static_cast<float>(cell % 5);
        const float z0 = 100.0f * static_cast<float>(cell / 5);
        mem.set_u16(kMesh + kHeads + 2 * cell, static_cast<std::uint16_t>(cell * (kPerCell + 1)));
        for (std::uint32_t i = 0; i < kPerCell; ++i) {
            const std::uint32_t t = cell * kPerCell + i;
            const std::uint32_t at = kMesh + kTriangles + collision::kTriangleSize * t;
            const float lower_right[6] = {x0, z0, x0 + 100, z0 + 100, x0 + 100, z0};
            const float upper_left[6] = {x0, z0, x0, z0 + 100, x0 + 100, z0 + 100};
            const float* corners = (i & 1) != 0 ? upper_left : lower_right;
            for (unsigned k = 0; k < 6; ++k) {
                mem.set_f32(at + 4 * k, corners[k]);
            }
            mem.set_f32(at + 0x18, 0.0f);
            mem.set_f32(at + 0x1C, 1.0f);
            mem.set_f32(at + 0x20, 0.0f);
            mem.set_f32(at + 0x24, static_cast<float>(i / 2));
            mem.set_u16(kMesh + kLists + 2 * (cell * (kPerCell + 1) + i), static_cast<std::uint16_t>(t));
        }
        mem.set_u16(kMesh + kLists + 2 * (cell * (kPerCell + 1) + kPerCell), collision::kListEnd);
    }
    mem.set_u32(collision::kCurrentMesh, kMesh);
    const double z = 250.0;
    const auto z_bits = std::bit_cast<std::uint64_t>(z);
    for (auto _ : state) {
        GuestCall{g.ram.rdram(), &g.ctx}
            .d12(250.0)
            .d14(1000.0)
            .arg(static_cast<std::uint32_t>(z_bits >> 32))
            .arg(static_cast<std::uint32_t>(z_bits))
            .call(velm_collision_query_height);
        benchmark::DoNotOptimize(mem.f32(collision::kGroundResult));
    }
}
BENCHMARK(BM_CollisionGroundQuery)->Unit(benchmark::kMicrosecond);

}  // namespace section00_bench
