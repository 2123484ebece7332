// Frame interpolation on the CPU: matching a 1,000-draw-call game frame with the previous one, and
// computing the transforms, tiles and lookAts of one frame drawn between them. The frames are the
// same scene with every transform moved a little: 1,000 draw calls of one world transform and four
// vertices each, in runs of identical draw calls (the argument: 1, every draw call its own, or 10,
// instances of one object, which all become candidates of each other), one tile each and a lookAt on every fourth; 200 of the transforms are
// matched by group id, the others by draw-call order under the default group.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "prism/render/frame_interpolation.h"

namespace {

constexpr uint32_t kDrawCalls = 1000;
constexpr uint32_t kById = 200;
constexpr uint32_t kVerticesPerTransform = 4;

Prism::Matrix4 placed(uint32_t i, float step) {
    Prism::Matrix4 m = Prism::identityMatrix();
    const float angle = 0.01f * static_cast<float>(i) + step * 0.02f;
    m[0] = {std::cos(angle), 0.0f, -std::sin(angle), 0.0f};
    m[2] = {std::sin(angle), 0.0f, std::cos(angle), 0.0f};
    m[3] = {static_cast<float>(i % 40) * 10.0f + step, static_cast<float>(i / 40) * 5.0f, -200.0f - step, 1.0f};
    return m;
}

void fillFrame(Prism::Workload& w, float step, uint32_t run) {
    w.transformGroups.push_back({Prism::kDefaultTransformGroup, {1, 2, 2, 2, 2, 2, 0, 0, 2, 2, 1, 0, 0}});
    Prism::Matrix4 view = Prism::identityMatrix();
    view[3] = {step, -10.0f, -50.0f - step, 1.0f};
    const Prism::Matrix4 projection{{{1.5f, 0, 0, 0}, {0, 2.0f, 0, 0}, {0, 0, -1.01f, -1.0f}, {0, 0, -2.0f, 0}}};
    for (int k = 0; k < 3; k++) {
        w.projectionTransforms[k].push_back(k == 0 ? view : k == 1 ? projection : Prism::multiply(view, projection));
    }
    w.projectionGroupPositions.push_back(0);
    w.viewports.push_back({{160, 120, 1}, {160, 120, 0}});
    w.viewportOrigins.push_back(2048);
    w.clipRatios.push_back({1, 1, -1, -1});
    Prism::FramebufferPair& pair = w.framebufferPairs.emplace_back();
    pair.colorAddress = 0x100000;
    pair.colorWidth = 320;
    pair.scissorUnion = {0, 0, 1280, 960};
    Prism::Projection& p = pair.projections.emplace_back();
    p.type = Prism::ProjectionType::Perspective;
    p.rect = {0, 0, 1280, 960};
    for (uint32_t i = 0; i < kDrawCalls; i++) {
        uint32_t group = 0;
        if (i < kById) {
            w.transformGroups.push_back({0x1000 + i, {0, 2, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0}});
            group = static_cast<uint32_t>(w.transformGroups.size() - 1);
        }
        w.worldMatrices.push_back(placed(i, step));
        w.worldGroupPositions.push_back(group);
        w.worldFirstVertices.push_back(static_cast<uint32_t>(w.positions.size()));
        for (uint32_t v = 0; v < kVerticesPerTransform; v++) {
            const float x = static_cast<float>(v) + (i < kById ? step : 0.0f);
            w.positions.push_back({x, static_cast<float>(i), 1.0f});
            w.positionDeltas.push_back({});
            w.texcoords.push_back({x * 32.0f, step * 8.0f});
            w.texcoordDeltas.push_back({});
            w.lookAtWords.push_back(static_cast<uint16_t>((i / 4) << 2));
        }
        Prism::RDPTile tile;
        tile.masks = 32;
        tile.maskt = 32;
        tile.uls = step * 4.0f;
        tile.lrs = 124.0f + step * 4.0f;
        tile.lrt = 124.0f;
        w.tileParams.push_back(tile);
        w.textureTiles.emplace_back().hash = i / run;
        if (i % 4 == 0) {
            w.lookAts.push_back({{0.0f, step, 1.0f, 0.0f}, {1.0f, 0.0f, step, 0.0f}});
        }
        Prism::DrawCall d;
        d.minWorldIndex = d.maxWorldIndex = static_cast<uint16_t>(i);
        d.triangleCount = 2;
        d.combine = 0xFC000000ull + i / run;
        d.firstTile = i;
        d.tileCount = 1;
        d.geometryMode = i % 4 == 0 ? 0x00060000 : 0;
        d.triangleIndexStart = static_cast<uint32_t>(w.faceIndices.size());
        for (uint32_t k = 0; k < 6; k++) {
            w.faceIndices.push_back(kVerticesPerTransform * i + k % kVerticesPerTransform);
        }
        p.addDrawCall(d);
    }
}

struct Frames {
    std::array<Prism::Workload, 4> workloads;
    Prism::FrameRecord previous;
    Prism::FrameRecord current;

    explicit Frames(uint32_t run) {
        fillFrame(workloads[0], 0.0f, run);
        fillFrame(workloads[1], 1.0f, run);
        previous.set(workloads, std::vector<uint32_t>{0});
    }
};

void BM_MatchTwoFrames(benchmark::State& state) {
    Frames frames(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        frames.current.set(frames.workloads, std::vector<uint32_t>{1});
        benchmark::DoNotOptimize(frames.current.matchWith(frames.workloads, frames.previous));
    }
    uint32_t matched = 0;
    for (const Prism::TransformState& s : frames.current.workloadMatches[1].worldStates) {
        matched += s.matched;
    }
    state.counters["matched transforms"] = matched;
}
BENCHMARK(BM_MatchTwoFrames)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_InterpolateOneFrame(benchmark::State& state) {
    Frames frames(static_cast<uint32_t>(state.range(0)));
    frames.current.set(frames.workloads, std::vector<uint32_t>{1});
    Prism::MatchResult match = frames.current.matchWith(frames.workloads, frames.previous);
    frames.previous.matched = true;  // a continuing sequence: every processor runs
    match.tilesChanged = match.lookAtsChanged = true;
    const Prism::FrameInterpolationParams params{
        frames.workloads, &frames.current, &frames.previous, 0.5f, 0.25f, 1.25f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prism::interpolateFrame(params, match));
    }
}
BENCHMARK(BM_InterpolateOneFrame)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
