// get_function against a bare probe of the very map it looks into, with 10,000 functions loaded.
#include "runtime/sections.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void noop(std::uint8_t*, guest_context*) {}

constexpr std::size_t kFunctions = 10000;
constexpr std::uint32_t kSectionRam = 0x80100000;

struct LoadedTable {
    std::vector<runtime::FunctionEntry> functions;
    std::vector<runtime::SectionRecord> records;
    std::vector<std::uint32_t> probe_order;

    LoadedTable() {
        for (std::uint32_t i = 0; i < kFunctions; ++i) {
            functions.push_back({noop, 0x40 * i, 0x40});
        }
        records.push_back(
            {0x1000, kSectionRam, 0x40 * kFunctions, 0, functions.data(), functions.size(), nullptr, 0, 0});
        runtime::register_section_table({records.data(), records.size(), 1}, {nullptr, 0});
        runtime::reset_sections();
        runtime::load_section(0, kSectionRam);
        std::mt19937 rng(1234);
        for (int i = 0; i < 4096; ++i) {
            probe_order.push_back(kSectionRam + 0x40 * static_cast<std::uint32_t>(rng() % kFunctions));
        }
    }
};

LoadedTable& table() {
    static LoadedTable t;
    return t;
}

void BM_GetFunction(benchmark::State& state) {
    const auto& order = table().probe_order;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_function(order[i++ & 4095]));
    }
}
BENCHMARK(BM_GetFunction);

void BM_BareMapProbe(benchmark::State& state) {
    const auto& order = table().probe_order;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(runtime::g_function_map.find(order[i++ & 4095]));
    }
}
BENCHMARK(BM_BareMapProbe);

}  // namespace
