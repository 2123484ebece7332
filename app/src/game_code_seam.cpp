// Stand-in for the translated game. With no sections there is nothing to boot: the entry returns
// at once and the Game Start Thread waits for the user to close the window.
#include "app/game_code.h"

runtime::SectionTable velm_section_table() { return {nullptr, 0, 0}; }

void velm_entry(std::uint8_t*, guest_context*) {}

void velm_do_nothing(std::uint8_t*, guest_context*) {}
