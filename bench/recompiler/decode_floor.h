#pragma once
// The floor of a recompile benchmark: the same walk over every function's words, each decoded and
// nothing generated. Decoding is the least any translation of the words does, so recompile time
// over this time is what generating code costs per instruction read.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "recompiler/instruction.h"
#include "recompiler/recompiler_context.h"

namespace recompiler_bench {

inline void decode_every_word(const mipsgen::RecompilerContext& context) {
    for (const auto& function : context.functions) {
        uint32_t vram = function.vram;
        for (const uint32_t word : function.words) {
            benchmark::DoNotOptimize(mipsgen::decode(__builtin_bswap32(word), vram));
            vram += 4;
        }
    }
}

}  // namespace recompiler_bench
