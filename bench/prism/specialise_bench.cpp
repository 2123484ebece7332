// Specialising a shader for one set of render-parameter constants, as a compile worker does for
// each new shader description: the test shader with a branch, a switch, a loop and a phi stands in
// for the raster ubershader until that module is embedded.

#include <benchmark/benchmark.h>

#include <vector>

#include "prism/shaders/spirv_optimizer.h"
#include "specialisable_frag.h"

namespace {

void BM_SpecialiseForOneDescription(benchmark::State& state) {
    Prism::SpirvShader shader;
    if (!shader.parse(specialisableFrag, sizeof(specialisableFrag))) {
        state.SkipWithError("the module does not parse");
        return;
    }
    const Prism::SpecConstant constants[] = {{0, {0x6}}, {1, {3}}, {2, {9}}, {3, {2}}};
    std::vector<uint32_t> out;
    for (auto _ : state) {
        Prism::SpirvOptimizer::optimize(shader, constants, 4, out, true);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SpecialiseForOneDescription)->Unit(benchmark::kMillisecond);

}  // namespace
