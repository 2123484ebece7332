#pragma once
// Reading a code mod's symbol file ("mod_syms.bin") and its code image ("mod_binary.bin").

#include "recompiler/recompiler_context.h"

#include <cstdint>
#include <span>
#include <unordered_map>

namespace mipsgen {

enum class ModSymbolsResult : int {
    Success = 0,
    NotSymbolFile = 1,
    UnsupportedVersion = 2,
    ParseFailed = 3,
    FunctionOutsideImage = 4,
    OverlappingFunctions = 5,  // two functions share words of the image
};

// The section ROM map: ROM address of a translated game section -> its section index.
using SectionRomMap = std::unordered_map<std::uint32_t, std::uint16_t>;

// Fills `context` from the two files; on any failure the context is left as newly constructed.
// Every table is bounds-checked before it is read, so no file, however malformed, is read past
// its end.
ModSymbolsResult read_mod_symbols(std::span<const std::uint8_t> symbols, std::span<const std::uint8_t> image,
                                  const SectionRomMap& section_rom_map, RecompilerContext& context);

}  // namespace mipsgen
