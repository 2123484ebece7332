#pragma once
// The float stores of the stage overlays' enemy routines that are plain terms: the store's address
// (a field of the object record or of the work block), the register it stores and the shape of
// the term. The built-in rows are the ones of the sections whose routines have been read; a stage
// overlay adds the rows of its own sites when it joins.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velm::native_enemy {

struct EnemyStoreSite {
    std::uint32_t section_rom = 0;
    std::uint32_t pc = 0;
    std::int32_t offset = 0;
    // 0 the object record, 1 the work block.
    std::uint8_t base = 0;
    // 18 a line, 19 a turn the shorter way, 25 and 26 an approach, 30 a ratio per tick.
    std::uint32_t kind = 0;
    // f0, f2, f4, f6 or f12.
    std::uint32_t value_register = 0;
    // The game's double of kinds 25, 26 and 30.
    std::int32_t constant_address = 0;
    // What kinds 25 and 26 approach.
    double target = 0.0;
};

// The row of a store site of the section, or null.
const EnemyStoreSite* native_enemy_find_store_site(std::uint32_t section_rom, std::uint32_t pc);
// The rows the sections built in hand over at program start; replaces the previous set.
void native_enemy_set_section_store_sites(std::vector<EnemyStoreSite> rows);

// The row of a site from its store instruction (swc1 ft, offset(base)): the offset and the value
// register are the instruction's own. Throws invalid_argument when the word is no swc1.
EnemyStoreSite native_enemy_store_site_from_instruction(std::uint32_t section_rom, std::uint32_t pc, std::uint32_t word,
                                                        std::uint8_t base, std::uint32_t kind);

// Per section, the descriptor rows present against the rows its sites need, for the sections
// still short of some.
std::string native_enemy_store_site_coverage_report();

}  // namespace velm::native_enemy
