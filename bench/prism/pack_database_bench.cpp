// A texture pack's database read and its filters matched at the sizes real packs reach and at the
// lengths an attacker would pick: both grow linearly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "prism/packs/replacement_database.h"

namespace {

std::string databaseText(std::int64_t textures) {
    std::string text = R"({"configuration": {"hashVersion": 5}, "textures": [)";
    for (std::int64_t i = 0; i < textures; ++i) {
        text += (i == 0 ? "" : ",");
        text += R"({"path": "textures/t)" + std::to_string(i) + R"(", "hashes": {"prism": ")" +
                Prism::hashToString(static_cast<std::uint64_t>(i)) + R"("}})";
    }
    return text + "]}";
}

void BM_ParseDatabase(benchmark::State& state) {
    const std::string text = databaseText(state.range(0));
    for (auto _ : state) {
        Prism::ReplacementDatabase database;
        benchmark::DoNotOptimize(
            Prism::parseReplacementDatabase(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), database));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseDatabase)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// The pattern that makes a backtracking matcher retry every star position: a long run that almost
// matches, failing only at its end.
void BM_HostileWildcard(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string path(Prism::kMaxMatchedPathLength, 'a');
    const std::string wildcard = "*" + std::string(length - 2, 'a') + "b";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prism::matchesWildcard(path, wildcard));
    }
}
BENCHMARK(BM_HostileWildcard)->Arg(16)->Arg(Prism::kMaxWildcardLength)->Unit(benchmark::kMicrosecond);

}  // namespace
