// Matching a frame's draw calls against the draw-call presets once every record has been seen:
// each draw costs its record's XXH3 hash and two map lookups, as the library caches its matches.
// 1,000 distinct draw records over a library of 64 presets that name 8 materials. The floor,
// alternated in the same loop, is the records' hashes alone.

#include <benchmark/benchmark.h>

#include <vector>

#include "against_floor.h"
#include "prism/preset_libraries.h"

namespace preset_matching_bench {

constexpr std::uint32_t kDraws = 1000;
constexpr std::uint32_t kPresets = 64;
constexpr std::uint32_t kMaterials = 8;

Prism::DrawCallMod drawRecord(std::uint32_t i) {
    Prism::DrawCallMod record;
    record.tmemHashes[0] = 0x9E3779B97F4A7C15ull * (i + 1);
    record.tmemHashes[1] = i % 3 == 0 ? 0x1234 + i : 0;
    record.combineL = 0xFC121824 + (i % 16);
    record.combineH = 0xFF33FFFF;
    record.otherModeL = 0x0C184340 ^ (i & 0xF0);
    record.otherModeH = 0xEF082C30;
    record.geometryMode = 0x00220405;
    return record;
}

void BM_MatchedFrame(benchmark::State& state) {
    Prism::MaterialLibrary materials;
    for (std::uint32_t m = 0; m < kMaterials; ++m) {
        materials["material " + std::to_string(m)].description.roughnessFactor = float(m);
    }
    Prism::DrawCallLibrary library;
    for (std::uint32_t p = 0; p < kPresets; ++p) {
        Prism::PresetDrawCall& preset = library.presets["preset " + std::to_string(p)];
        preset.key = drawRecord(p * 15);
        preset.mask.attribute = p % 2 == 0 ? 0x100 : 0x80;  // by texture or by combiner
        preset.materialPresetName = "material " + std::to_string(p % kMaterials);
    }
    std::vector<Prism::DrawCallMod> records;
    for (std::uint32_t i = 0; i < kDraws; ++i) {
        records.push_back(drawRecord(i));
        library.findMaterials(records.back(), materials);  // the first frame matches every record
    }
    std::uint64_t applied = 0;
    const auto frame = [&] {
        for (const Prism::DrawCallMod& record : records) {
            applied += library.findMaterials(record, materials).size();
        }
        benchmark::DoNotOptimize(applied);
    };
    std::uint64_t hashes = 0;
    const auto floor = [&] {
        for (const Prism::DrawCallMod& record : records) {
            hashes ^= Prism::drawCallModHash(record);
        }
        benchmark::DoNotOptimize(hashes);
    };
    const std::optional<bench_support::AlternatedSeconds> seconds =
        bench_support::alternate_with_floor(state, frame, floor);
    if (seconds) {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["frame_us"] = seconds->measured / iterations * 1e6;
        state.counters["hash_floor_us"] = seconds->floor / iterations * 1e6;
        state.counters["floor_ratio"] = seconds->measured / seconds->floor;
    }
}
BENCHMARK(BM_MatchedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace preset_matching_bench
