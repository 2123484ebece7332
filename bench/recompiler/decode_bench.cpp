#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "recompiler/instruction.h"

namespace {

// One iteration decodes 10^6 words, so its time in milliseconds is the time per word in nanoseconds.
constexpr std::size_t kWords = 1'000'000;

// Uniformly random words reach every opcode, with all field combinations, valid or not.
std::vector<uint32_t> random_words() {
    std::mt19937 random(33);
    std::vector<uint32_t> words(kWords);
    for (uint32_t& word : words)
        word = random();
    return words;
}

// Random SPECIAL and COP1 words: the two-level decodes with must-be-zero checks.
std::vector<uint32_t> special_and_cop1_words() {
    std::mt19937 random(116);
    std::vector<uint32_t> words(kWords);
    for (uint32_t& word : words) {
        const uint32_t opcode = random() & 1 ? 0x11u : 0u;
        word = opcode << 26 | (random() & 0x03FFF83Fu);  // sa bits clear, so most of them are valid
    }
    return words;
}

void decode_words(benchmark::State& state, const std::vector<uint32_t>& words) {
    for (auto _ : state) {
        uint32_t vram = 0x80000000;
        for (uint32_t word : words) {
            const mipsgen::Instruction instruction = mipsgen::decode(word, vram);
            benchmark::DoNotOptimize(instruction);
            vram += 4;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}

void BM_DecodeRandomWords(benchmark::State& state) {
    static const std::vector<uint32_t> words = random_words();
    decode_words(state, words);
}
BENCHMARK(BM_DecodeRandomWords)->Unit(benchmark::kMillisecond);

void BM_DecodeSpecialAndCop1Words(benchmark::State& state) {
    static const std::vector<uint32_t> words = special_and_cop1_words();
    decode_words(state, words);
}
BENCHMARK(BM_DecodeSpecialAndCop1Words)->Unit(benchmark::kMillisecond);

}  // namespace
