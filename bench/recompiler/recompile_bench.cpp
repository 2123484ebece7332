// Recompilation throughput: guest instructions recompiled per second, on bodies of functions of
// table-driven operations, loads, stores and branches built with the encoder: one large body, and
// many small ones as a load of small mods gives, written into one arena or each into pages of its
// own, the two alternating in every iteration. The large body alternates with its floor, decoding
// its words.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <sstream>
#include <vector>

#include "against_floor.h"
#include "decode_floor.h"
#include "recompiler/encoder.h"
#include "recompiler/live_generator.h"

namespace {

using mipsgen::InstrId;

constexpr std::size_t kFunctions = 64;
constexpr std::size_t kWordsPerFunction = 256;
constexpr std::size_t kSmallBodies = 32;
constexpr std::size_t kSmallBodyWords = 48;

uint32_t big_endian(uint32_t word) { return __builtin_bswap32(word); }

mipsgen::RecompilerContext synthetic_body(std::size_t functions, std::size_t words_per_function) {
    std::mt19937 random(7);
    mipsgen::RecompilerContext context;
    mipsgen::ModSection section;
    section.vram = 0x80400000;
    section.size = static_cast<uint32_t>(functions * words_per_function * 4);
    context.sections.push_back(section);
    constexpr InstrId kOperations[] = {InstrId::Addu, InstrId::Subu,  InstrId::And,   InstrId::Or,  InstrId::Sllv,
                                       InstrId::Slt,  InstrId::Daddu, InstrId::Addiu, InstrId::Ori, InstrId::Lw,
                                       InstrId::Sw,   InstrId::Lbu,   InstrId::Sh,    InstrId::Sll, InstrId::AddS};
    for (std::size_t f = 0; f < functions; ++f) {
        mipsgen::FunctionRecord function;
        function.vram = section.vram + static_cast<uint32_t>(f * words_per_function * 4);
        function.rom_offset = static_cast<uint32_t>(f * words_per_function * 4);
        for (std::size_t i = 0; i + 2 < words_per_function; ++i) {
            const uint32_t vram = function.vram + static_cast<uint32_t>(4 * i);
            uint32_t word;
            if (i % 16 == 15) {
                word = mipsgen::encode_branch(InstrId::Bne, 8, 9, vram, function.vram + 4 * (random() % i));
            } else {
                const InstrId id = kOperations[random() % std::size(kOperations)];
                word = mipsgen::encode(id, {8 + static_cast<int>(random() % 8), 8 + static_cast<int>(random() % 8),
                                            8 + static_cast<int>(random() % 8), static_cast<int>(random() % 32),
                                            static_cast<uint32_t>(random() % 64 * 4)});
            }
            function.words.push_back(big_endian(word));
        }
        function.words.push_back(big_endian(mipsgen::encode(InstrId::Jr, {.rs = 31})));
        function.words.push_back(0);
        function.name = "f" + std::to_string(f);
        context.functions_by_vram[function.vram].push_back(context.functions.size());
        context.functions.push_back(std::move(function));
    }
    for (const auto& function : context.functions) {
        for (uint32_t word : function.words) {
            for (int shift = 0; shift < 32; shift += 8)
                context.code_bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    return context;
}

mipsgen::LiveCodeBundle recompile(const mipsgen::RecompilerContext& context, mipsgen::CodeArena* arena) {
    const mipsgen::LiveRuntimeLinks links;
    mipsgen::LiveGenerator generator(context.functions.size(), links, arena);
    for (std::size_t i = 0; i < context.functions.size(); ++i) {
        std::ostringstream text;
        generator.translate_function(context, i, text, {}, true);
    }
    return generator.finish();
}

// Alternated with its floor, decoding the same words.
void BM_RecompileBody(benchmark::State& state) {
    const mipsgen::RecompilerContext context = synthetic_body(kFunctions, kWordsPerFunction);
    const auto seconds = bench_support::alternate_with_floor(
        state,
        [&] {
            mipsgen::LiveCodeBundle bundle = recompile(context, nullptr);
            benchmark::DoNotOptimize(bundle.good);
        },
        [&] { recompiler_bench::decode_every_word(context); });
    if (!seconds) {
        return;
    }
    const double instructions = static_cast<double>(state.iterations() * kFunctions * kWordsPerFunction);
    state.counters["instructions/s"] = instructions / seconds->measured;
    state.counters["decode_instructions/s"] = instructions / seconds->floor;
    state.counters["decode_time_ratio"] = seconds->measured / seconds->floor;
}
BENCHMARK(BM_RecompileBody)->Unit(benchmark::kMillisecond);

void release(std::vector<mipsgen::LiveCodeBundle>& bundles) {
    for (auto& bundle : bundles)
        bundle = mipsgen::LiveCodeBundle{};
}

// Reports both rates and the time with pages per body over the time with one arena. A load's
// cost is timed: recompiling, placing and sealing, not releasing the code at the end.
void BM_RecompileSmallBodies(benchmark::State& state) {
    const mipsgen::RecompilerContext context = synthetic_body(1, kSmallBodyWords);
    using Clock = std::chrono::steady_clock;
    Clock::duration arena_time{};
    Clock::duration own_pages_time{};
    std::vector<mipsgen::LiveCodeBundle> bundles(kSmallBodies);
    for (auto _ : state) {
        auto start = Clock::now();
        mipsgen::CodeArena arena;
        for (auto& bundle : bundles)
            bundle = recompile(context, &arena);
        benchmark::DoNotOptimize(arena.seal());
        arena_time += Clock::now() - start;
        release(bundles);
        start = Clock::now();
        for (auto& bundle : bundles)
            bundle = recompile(context, nullptr);
        own_pages_time += Clock::now() - start;
        release(bundles);
    }
    const double instructions = static_cast<double>(state.iterations() * kSmallBodies * kSmallBodyWords);
    const double arena_seconds = std::chrono::duration<double>(arena_time).count();
    const double own_pages_seconds = std::chrono::duration<double>(own_pages_time).count();
    state.counters["arena_instructions/s"] = instructions / arena_seconds;
    state.counters["own_pages_instructions/s"] = instructions / own_pages_seconds;
    state.counters["own_pages_time_ratio"] = own_pages_seconds / arena_seconds;
}
BENCHMARK(BM_RecompileSmallBodies)->Unit(benchmark::kMillisecond);

}  // namespace
