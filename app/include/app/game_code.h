#pragma once
// The translated game as program entry registers it: its section table, its boot entry and the
// shared empty routine. The translated sections are not built yet; src/game_code_seam.cpp stands
// in with an empty table and an entry that starts nothing.

#include "runtime/guest_context.h"
#include "runtime/sections.h"

#include <cstdint>

runtime::SectionTable velm_section_table();
void velm_entry(std::uint8_t* rdram, guest_context* ctx);
void velm_do_nothing(std::uint8_t* rdram, guest_context* ctx);
