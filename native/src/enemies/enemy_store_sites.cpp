// The descriptor rows of the float stores and their coverage per section.

#include "native/enemies/enemy_store_sites.h"

#include "enemy_section_home.h"

#include "recompiler/instruction.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velm::native_enemy {

namespace enemy_store_sites {

// How many descriptor rows each section's sites need.
struct SectionRowCount {
    int section;
    std::uint32_t section_rom;
    std::size_t rows;
};

std::vector<EnemyStoreSite>& section_rows() {
    static std::vector<EnemyStoreSite> rows;
    return rows;
}

// Each section home's count, by section number (the order of the homes).
std::vector<SectionRowCount> needed_rows() {
    std::vector<SectionRowCount> needed;
    for (const EnemySectionHome* home : native_enemy_section_homes()) {
        if (home->needed_store_rows != 0) {
            needed.push_back({home->section, home->section_rom, home->needed_store_rows});
        }
    }
    return needed;
}

template <typename Rows>
const EnemyStoreSite* find_in(const Rows& rows, std::uint32_t section_rom, std::uint32_t pc) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const EnemyStoreSite& row) {
        return row.section_rom == section_rom && row.pc == pc;
    });
    return found == rows.end() ? nullptr : &*found;
}

template <typename Rows>
std::size_t count_in(const Rows& rows, std::uint32_t section_rom) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [&](const EnemyStoreSite& row) { return row.section_rom == section_rom; }));
}

}  // namespace enemy_store_sites

const EnemyStoreSite* native_enemy_find_store_site(std::uint32_t section_rom, std::uint32_t pc) {
    if (const EnemySectionHome* home = native_enemy_section_home(section_rom)) {
        if (const EnemyStoreSite* row = enemy_store_sites::find_in(home->store_rows, section_rom, pc)) {
            return row;
        }
    }
    return enemy_store_sites::find_in(enemy_store_sites::section_rows(), section_rom, pc);
}

void native_enemy_set_section_store_sites(std::vector<EnemyStoreSite> rows) {
    enemy_store_sites::section_rows() = std::move(rows);
}

EnemyStoreSite native_enemy_store_site_from_instruction(std::uint32_t section_rom, std::uint32_t pc, std::uint32_t word,
                                                        std::uint8_t base, std::uint32_t kind) {
    const mipsgen::Instruction store = mipsgen::decode(word, pc);
    if (store.id() != mipsgen::InstrId::Swc1) {
        throw std::invalid_argument("Enemy store site is no single-precision store");
    }
    EnemyStoreSite row;
    row.section_rom = section_rom;
    row.pc = pc;
    row.offset = store.simm16();
    row.base = base;
    row.kind = kind;
    row.value_register = static_cast<std::uint32_t>(store.ft());
    return row;
}

std::string native_enemy_store_site_coverage_report() {
    std::string report;
    for (const enemy_store_sites::SectionRowCount& section : enemy_store_sites::needed_rows()) {
        const EnemySectionHome* home = native_enemy_section_home(section.section_rom);
        const std::size_t present =
            (home == nullptr ? 0 : enemy_store_sites::count_in(home->store_rows, section.section_rom)) +
            enemy_store_sites::count_in(enemy_store_sites::section_rows(), section.section_rom);
        // Too many rows is as wrong as too few: a site listed that needs no row.
        if (present == section.rows) {
            continue;
        }
        char line[96];
        std::snprintf(line, sizeof line, "section %d (0x%X): %zu of %zu store rows\n", section.section,
                      section.section_rom, present, section.rows);
        report += line;
    }
    return report;
}

}  // namespace velm::native_enemy
