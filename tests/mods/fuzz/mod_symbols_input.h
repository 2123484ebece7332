#pragma once
// One fuzz input for the mod symbol reader: a little-endian 32-bit length, that many bytes of
// symbol file, and the rest as the code image. Shared by the fuzzer and the corpus test, so every
// kept input means the same to both.

#include "recompiler/mod_symbols.h"

#include <cstdint>
#include <span>

namespace mods_test {

inline mipsgen::ModSymbolsResult read_fuzz_input(std::span<const std::uint8_t> input) {
    std::uint32_t symbols_size = 0;
    for (std::size_t i = 0; i < 4 && i < input.size(); ++i) {
        symbols_size |= static_cast<std::uint32_t>(input[i]) << (8 * i);
    }
    const auto body = input.size() > 4 ? input.subspan(4) : std::span<const std::uint8_t>{};
    const std::size_t split = symbols_size < body.size() ? symbols_size : body.size();
    // Two translated game sections, so relocations and hooks that name one resolve.
    static const mipsgen::SectionRomMap kSections = {{0x1000, 0}, {0x20000, 1}};
    mipsgen::RecompilerContext context;
    return mipsgen::read_mod_symbols(body.first(split), body.subspan(split), kSections, context);
}

}  // namespace mods_test
