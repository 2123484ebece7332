// Recompilation throughput: guest instructions recompiled per second, on a body of functions of
// table-driven operations, loads, stores and branches built with the encoder.

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "recompiler/encoder.h"
#include "recompiler/live_generator.h"

namespace {

using mipsgen::InstrId;

constexpr std::size_t kFunctions = 64;
constexpr std::size_t kWordsPerFunction = 256;

uint32_t big_endian(uint32_t word) { return __builtin_bswap32(word); }

mipsgen::RecompilerContext synthetic_body() {
    std::mt19937 random(7);
    mipsgen::RecompilerContext context;
    mipsgen::ModSection section;
    section.vram = 0x80400000;
    section.size = static_cast<uint32_t>(kFunctions * kWordsPerFunction * 4);
    context.sections.push_back(section);
    constexpr InstrId kOperations[] = {InstrId::Addu, InstrId::Subu,  InstrId::And,   InstrId::Or,  InstrId::Sllv,
                                       InstrId::Slt,  InstrId::Daddu, InstrId::Addiu, InstrId::Ori, InstrId::Lw,
                                       InstrId::Sw,   InstrId::Lbu,   InstrId::Sh,    InstrId::Sll, InstrId::AddS};
    for (std::size_t f = 0; f < kFunctions; ++f) {
        mipsgen::FunctionRecord function;
        function.vram = section.vram + static_cast<uint32_t>(f * kWordsPerFunction * 4);
        function.rom_offset = static_cast<uint32_t>(f * kWordsPerFunction * 4);
        for (std::size_t i = 0; i + 2 < kWordsPerFunction; ++i) {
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

void BM_RecompileBody(benchmark::State& state) {
    const mipsgen::RecompilerContext context = synthetic_body();
    const mipsgen::LiveRuntimeLinks links;
    for (auto _ : state) {
        mipsgen::LiveGenerator generator(context.functions.size(), links);
        for (std::size_t i = 0; i < context.functions.size(); ++i) {
            std::ostringstream text;
            generator.translate_function(context, i, text, {}, true);
        }
        mipsgen::LiveCodeBundle bundle = generator.finish();
        benchmark::DoNotOptimize(bundle.good);
    }
    state.counters["instructions/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kFunctions * kWordsPerFunction), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecompileBody)->Unit(benchmark::kMillisecond);

}  // namespace
