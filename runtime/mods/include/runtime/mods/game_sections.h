#pragma once
// The translated game sections as mod code names them: by section number, the index of the
// runtime's section address table, whatever place the section has in the runtime's sorted list.

#include "recompiler/mod_symbols.h"
#include "runtime/sections.h"

#include <cstdint>

namespace runtime::mods {

// ROM address of each translated section -> its section number.
mipsgen::SectionRomMap game_section_rom_map();
// The section's record, or null when no registered section has that number.
const SectionRecord* game_section(std::uint16_t section_number);
// The section's function that starts `offset` bytes into it, or null.
const FunctionEntry* game_section_entry(std::uint16_t section_number, std::uint32_t offset);
// Its host function, or null.
guest_func game_section_function(std::uint16_t section_number, std::uint32_t offset);

}  // namespace runtime::mods
