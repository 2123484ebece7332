// Interpreting a 3,000-triangle F3DEX2 display list into draw calls, with no GPU: the CPU cost of
// one frame of the game's 3D geometry on the Gfx Thread; the same frame textured, with texture
// loads, a 2D layer of rectangles and the full sync that replays the loads and hands it over; and
// a list heavy in state changes, hundreds of small draw calls each with its own combiner, other
// modes and primitive colour, alternated with its floor: the same vertex loads and triangles
// with no state change between them, one draw call. That list runs at its own size and 16 times
// it (6,400 draws, more vertices than a looping list may load), so that a cost growing faster
// than the list shows in the ratio.

#include "prism/gbi_manager.h"
#include "prism/state.h"
#include "test_support/guest_ram.h"

#include <benchmark/benchmark.h>
#include <xxhash.h>

#include "against_floor.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kText = 0x63510, kData = 0x78E00;
constexpr std::uint32_t kList = 0x100000, kVertices = 0x200000, kMatrices = 0x300000, kViewport = 0x2000;
constexpr std::uint32_t kTexturedList = 0x180000, kTextures = 0x400000, kTextureBytes = 32 * 32 * 2;
constexpr int kRectangles = 24;
constexpr int kBatches = 50;            // each: 32 vertices, 30 G_TRI2 = 60 triangles
constexpr int kBatchesPerMatrix = 5;    // a new modelview matrix (an object) every 5 batches
constexpr int kStateChangeDraws = 400;  // each: 16 vertices, two G_TRI2 = 4 triangles
// The state-change list and its floor at each size the benchmark runs.
struct SmallDrawLists {
    int scale;
    std::uint32_t withChanges;
    std::uint32_t withoutChanges;
};
constexpr SmallDrawLists kSmallDrawLists[] = {{1, 0x1C0000, 0x1E0000}, {16, 0x500000, 0x580000}};

std::uint32_t guest(std::uint32_t physical) { return kGuestRamBase + physical; }

struct Scene {
    Scene() : manager(database()), state(Prism::StateSetup{ram.rdram(), &mi, {}}, manager) {
        const GuestMemory m = ram.mem();
        for (std::uint32_t i = 0; i < 32; ++i) {
            const std::uint32_t v = guest(kVertices + 16 * i);
            m.set_s16(v + 0, static_cast<std::int16_t>((i % 8) * 20 - 70));
            m.set_s16(v + 2, static_cast<std::int16_t>((i / 8) * 20 - 30));
            m.set_s16(v + 4, static_cast<std::int16_t>(-100 - static_cast<int>(i)));
            m.set_s16(v + 8, static_cast<std::int16_t>(i * 32));
            m.set_s16(v + 10, static_cast<std::int16_t>(i * 16));
            m.set_u32(v + 12, 0xFF8040FF);
        }
        const std::int16_t viewport[] = {640, 480, 511, 0, 640, 480, 511, 0};
        for (int i = 0; i < 8; ++i) {
            m.set_s16(guest(kViewport + 2 * i), viewport[i]);
        }
        for (int k = 0; k <= kBatches / kBatchesPerMatrix; ++k) {
            writeIdentity(kMatrices + 64 * k, static_cast<std::int16_t>(k));
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> list = {
            {0xFF10013F, 0x100000},   {0xFE000000, 0x400},      {0xDC080008, kViewport},  {0xDA380007, kMatrices},
            {0xD9000000, 0x00000405}, {0xD7000002, 0x80008000}, {0xEF000CFF, 0x00552078},
        };
        for (int b = 0; b < kBatches; ++b) {
            if (b % kBatchesPerMatrix == 0) {
                // A new object: its own matrix, and fog toggled so that it becomes a draw call of its own.
                const bool fog = (b / kBatchesPerMatrix) % 2 != 0;
                list.push_back({0xDA380003, kMatrices + 64 * (1 + b / kBatchesPerMatrix)});
                list.push_back({fog ? 0xD9FFFFFFu : 0xD9FEFFFFu, fog ? 0x00010000u : 0u});
            }
            list.push_back({0x01020040, kVertices});
            for (std::uint32_t t = 0; t < 30; ++t) {
                const std::uint32_t a = t % 24, b2 = a + 1, c = a + 8;
                list.push_back(
                    {0x06000000u | (a << 17) | (b2 << 9) | (c << 1), ((b2 << 17) | ((c + 1) << 9) | (c << 1))});
            }
        }
        list.push_back({0xDF000000, 0});
        writeList(kList, list);
        writeList(kTexturedList, texturedList());
        for (const SmallDrawLists& lists : kSmallDrawLists) {
            writeList(lists.withChanges, smallDrawsList(true, kStateChangeDraws * lists.scale));
            writeList(lists.withoutChanges, smallDrawsList(false, kStateChangeDraws * lists.scale));
        }
        for (std::uint32_t i = 0; i < kTextureBytes * (kBatches / kBatchesPerMatrix); i += 4) {
            m.set_u32(guest(kTextures + i), i * 2654435761u);
        }
        manager.checkUCodeChange(kText, kData, true);
    }

    void writeList(std::uint32_t at, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& list) const {
        for (const auto& [w0, w1] : list) {
            ram.mem().set_u32(guest(at), w0);
            ram.mem().set_u32(guest(at + 4), w1);
            at += 8;
        }
    }

    // Each object loads its own 32x32 16-bit texture (a block load) and samples it; a 2D layer of
    // textured and filled rectangles follows; the frame ends with a full sync.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> texturedList() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> list = {
            {0xFF10013F, 0x100000},   {0xFE000000, 0x400},      {0xDC080008, kViewport},
            {0xDA380007, kMatrices},  {0xD9000000, 0x00000405}, {0xD7000002, 0x80008000},
            {0xEF000CFF, 0x00552078}, {0xFC000020, 0xFFFFF3F8},  // one cycle, TEXEL0 in the colour combiner
        };
        for (int b = 0; b < kBatches; ++b) {
            if (b % kBatchesPerMatrix == 0) {
                const auto object = static_cast<std::uint32_t>(b / kBatchesPerMatrix);
                list.push_back({0xDA380003, kMatrices + 64 * (1 + object)});
                list.push_back({0xFD100000, kTextures + kTextureBytes * object});
                list.push_back({0xF5100000, 0x07000000});
                list.push_back({0xE6000000, 0});
                list.push_back({0xF3000000, 0x073FF100});  // 1024 texels, dxt for 8-word lines
                list.push_back({0xE7000000, 0});
                list.push_back({0xF5101000, 0x00014050});  // tile 0: line 8, masks 5 x 5
                list.push_back({0xF2000000, 0x0007C07C});
            }
            list.push_back({0x01020040, kVertices});
            for (std::uint32_t t = 0; t < 30; ++t) {
                const std::uint32_t a = t % 24, b2 = a + 1, c = a + 8;
                list.push_back(
                    {0x06000000u | (a << 17) | (b2 << 9) | (c << 1), ((b2 << 17) | ((c + 1) << 9) | (c << 1))});
            }
        }
        list.push_back({0xE3001A01, 0x00000000});  // one cycle
        for (int r = 0; r < kRectangles; ++r) {
            const auto x = static_cast<std::uint32_t>(40 * (r % 8)), y = static_cast<std::uint32_t>(40 * (r / 8));
            list.push_back({0xFA000000, 0xFF000000u | static_cast<std::uint32_t>(r)});
            if (r % 4 == 3) {
                list.push_back({0xF6000000u | ((x + 32) << 12) | (y + 32), (x << 12) | y});
            } else {
                list.push_back({0xE4000000u | ((x + 128) << 12) | (y + 128), (x << 12) | y});
                list.push_back({0xE1000000, 0});
                list.push_back({0xF1000000, 0x04000400});
            }
        }
        list.push_back({0xE9000000, 0});
        list.push_back({0xDF000000, 0});
        return list;
    }

    // `draws` small draws: 16 vertices (two rows of the grid) and four triangles each.
    // With state changes each draw has a combiner, a render mode and a cycle type of its own and
    // its own primitive colour, so each becomes a draw call; without, they all make one.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> smallDrawsList(bool changes, int draws) const {
        constexpr std::uint32_t kCombiners[][2] = {
            {0xFCFFFFFF, 0xFFFE793C},  // shade
            {0xFCFFFFFF, 0xFFFDF6FB},  // primitive colour
            {0xFC327E64, 0xFFFFF7FB},  // primitive colour x shade, primitive alpha
        };
        constexpr std::uint32_t kRenderModes[] = {0x00552078, 0x005049D8, 0x00112078};
        std::vector<std::pair<std::uint32_t, std::uint32_t>> list = {
            {0xFF10013F, 0x100000},   {0xFE000000, 0x400},      {0xDC080008, kViewport},  {0xDA380007, kMatrices},
            {0xD9000000, 0x00000405}, {0xD7000002, 0x80008000}, {0xEF000CFF, 0x00552078},
        };
        for (int d = 0; d < draws; ++d) {
            if (changes) {
                const auto* combiner = kCombiners[d % 3];
                list.push_back({0xE7000000, 0});
                list.push_back({combiner[0], combiner[1]});
                list.push_back({0xE200001C, kRenderModes[(d / 3) % 3]});        // the render mode
                list.push_back({0xE3000A01, (d % 2) != 0 ? 0x00100000u : 0u});  // one or two cycles
                list.push_back({0xFA000000, 0x10203000u | static_cast<std::uint32_t>(d)});
            }
            const auto rows = static_cast<std::uint32_t>(d % 3);
            list.push_back({0x01010020, kVertices + 16 * 8 * rows});
            list.push_back({0x06000210, 0x00021210});  // (0, 1, 8), (1, 9, 8)
            list.push_back({0x06040614, 0x00061614});  // (2, 3, 10), (3, 11, 10)
        }
        list.push_back({0xDF000000, 0});
        return list;
    }

    void writeIdentity(std::uint32_t physical, std::int16_t translateX) const {
        const GuestMemory m = ram.mem();
        for (std::uint32_t n = 0; n < 16; ++n) {
            const std::int16_t whole = (n % 5 == 0) ? 1 : (n == 12 ? translateX : 0);
            m.set_s16(guest(physical + 2 * n), whole);
            m.set_u16(guest(physical + 32 + 2 * n), 0);
        }
    }

    Prism::GBIDatabase database() {
        const GuestMemory m = ram.mem();
        for (std::uint32_t i = 0; i < 0x1000; i += 4) {
            m.set_u32(guest(kText + i), i * 7u);
            m.set_u32(guest(kData + i), i * 13u);
        }
        Prism::GBIMicrocode microcode;
        microcode.record.family = Prism::GBIFamily::F3DEX2;
        microcode.textSize = 0x1000;
        microcode.textHash = XXH3_64bits(m.host(guest(kText)), 0x1000);
        microcode.dataSize = 0x800;
        microcode.dataHash = XXH3_64bits(m.host(guest(kData)), 0x800);
        return Prism::GBIDatabase({microcode});
    }

    test_support::GuestRam ram;
    std::uint32_t mi = 0;
    Prism::GBIManager manager;
    Prism::State state;
};

void BM_F3DEX2ListToDrawCalls(benchmark::State& bench) {
    Scene scene;
    std::uint64_t frame = 0;
    for (auto _ : bench) {
        scene.state.startWorkload(++frame);
        scene.manager.processDisplayList(kList);
        scene.state.flush();
        benchmark::DoNotOptimize(scene.state.workload().faceIndices.data());
    }
    const Prism::Workload& w = scene.state.workload();
    bench.counters["triangles"] = static_cast<double>(w.faceIndices.size() / 3);
    bench.counters["draw_calls"] = static_cast<double>(w.drawCallCounter);
}
BENCHMARK(BM_F3DEX2ListToDrawCalls)->Unit(benchmark::kMillisecond);

void BM_TexturedFrameWithFullSync(benchmark::State& bench) {
    Scene scene;
    std::uint64_t triangles = 0, drawCalls = 0, loads = 0;
    scene.state.setWorkloadConsumer([&](Prism::Workload& w) {
        triangles = w.faceIndices.size() / 3;
        drawCalls = w.drawCallCounter;
        loads = w.loadOperations.size();
    });
    for (auto _ : bench) {
        scene.manager.processDisplayList(kTexturedList);
    }
    bench.counters["triangles"] = static_cast<double>(triangles);
    bench.counters["draw_calls"] = static_cast<double>(drawCalls);
    bench.counters["loads"] = static_cast<double>(loads);
}
BENCHMARK(BM_TexturedFrameWithFullSync)->Unit(benchmark::kMillisecond);

void BM_StateChangeHeavyList(benchmark::State& bench) {
    Scene scene;
    const SmallDrawLists* lists = nullptr;
    for (const SmallDrawLists& candidate : kSmallDrawLists) {
        if (candidate.scale == bench.range(0)) {
            lists = &candidate;
        }
    }
    if (lists == nullptr) {
        bench.SkipWithError("no list of that size");
        return;
    }
    std::uint64_t frame = 0;
    // Each run keeps its own figures: the floor runs last, and its triangles say nothing of
    // whether the measured list was drawn whole.
    struct Drawn {
        std::uint64_t drawCalls = 0;
        std::uint64_t triangles = 0;
    };
    Drawn measured, floor;
    const auto interpret = [&](std::uint32_t list, Drawn& drawn) {
        scene.state.startWorkload(++frame);
        scene.manager.processDisplayList(list);
        scene.state.flush();
        benchmark::DoNotOptimize(scene.state.workload().faceIndices.data());
        drawn.drawCalls = scene.state.workload().drawCallCounter;
        drawn.triangles = scene.state.workload().faceIndices.size() / 3;
    };
    const auto seconds = bench_support::alternate_with_floor(
        bench, [&] { interpret(lists->withChanges, measured); }, [&] { interpret(lists->withoutChanges, floor); });
    if (!seconds) {
        return;
    }
    const std::uint64_t whole = std::uint64_t{4} * kStateChangeDraws * lists->scale;
    if (measured.triangles != whole || floor.triangles != whole) {
        bench.SkipWithError("the list was not drawn whole");
        return;
    }
    const double iterations = static_cast<double>(bench.iterations());
    bench.counters["list_ms"] = 1000.0 * seconds->measured / iterations;
    bench.counters["floor_ms"] = 1000.0 * seconds->floor / iterations;
    bench.counters["floor_time_ratio"] = seconds->measured / seconds->floor;
    bench.counters["draw_calls"] = static_cast<double>(measured.drawCalls);
    bench.counters["floor_draw_calls"] = static_cast<double>(floor.drawCalls);
    bench.counters["triangles"] = static_cast<double>(measured.triangles);
}
BENCHMARK(BM_StateChangeHeavyList)->ArgName("scale")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
