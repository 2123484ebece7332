// Specialising the raster programs for one shader description, as a compile worker does for each
// new description: the flat-colour vertex and dual-source pixel modules, single-sample.

#include <benchmark/benchmark.h>

#include <vector>

#include "prism/shaders/raster_shader.h"
#include "prism/shaders/spirv_optimizer.h"

namespace {

void BM_SpecialiseForOneDescription(benchmark::State& state) {
    Prism::RasterSpecialisationModules modules;
    if (!modules.parse(Prism::RasterPixelTarget{})) {
        state.SkipWithError("the raster modules do not parse");
        return;
    }
    // Two cycles, a forced memory blend, depth compared and updated.
    const Prism::SpecConstant constants[] = {
        {0, {0x02104030}}, {1, {1u << 20}}, {2, {0x00129A0A}}, {3, {0x380E38BA}}, {4, {0}}};
    std::vector<uint32_t> vertexWords, pixelWords;
    if (!Prism::SpirvOptimizer::optimize(modules.pixel(true, false, false), constants, 5, pixelWords, true)) {
        state.SkipWithError("the pixel module does not specialise");
        return;
    }
    for (auto _ : state) {
        Prism::SpirvOptimizer::optimize(modules.vertex(true), constants, 5, vertexWords, true);
        Prism::SpirvOptimizer::optimize(modules.pixel(true, false, false), constants, 5, pixelWords, true);
        benchmark::DoNotOptimize(pixelWords.data());
    }
}
BENCHMARK(BM_SpecialiseForOneDescription)->Unit(benchmark::kMillisecond);

}  // namespace
