// The descriptor rows of the float stores and their coverage per section.

#include "native/enemies/enemy_store_sites.h"

#include "enemy_section_home.h"
#include "enemy_sections.h"

#include "game/section03/hook_sites.h"
#include "recompiler/instruction.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velm::native_enemy {

namespace enemy_store_sites {

namespace rom = enemy_section;

constexpr std::uint8_t kObject = 0;
constexpr std::uint8_t kWork = 1;

// The swell's share of the way to its target per tick (section 3's read-only doubles).
constexpr std::int32_t kSwellApproachShare = static_cast<std::int32_t>(0x802113B0);

constexpr auto kBuiltInRows = std::to_array<EnemyStoreSite>({
    {rom::k03, game::section03::site::kSwellApproachSite, 24, kObject, 25, 2, kSwellApproachShare, 0.0},
    {rom::k03, game::section03::site::kSwellShrinkSite, 24, kObject, 18, 0, 0, 0.0},
    {rom::k03, game::section03::site::kSwellScaleZSite, 32, kObject, 18, 0, 0, 0.0},
    {rom::k03, game::section03::site::kSwellScaleYSite, 28, kObject, 18, 0, 0, 0.0},
    {rom::k17, 0x8023DF18, 12, kWork, 19, 0, 0, 0.0},
    {rom::k17, 0x8023E9FC, 4, kWork, 19, 2, 0, 0.0},
    {rom::k17, 0x8023F27C, 4, kWork, 19, 0, 0, 0.0},
    {rom::k17, 0x8023F2AC, 4, kWork, 19, 0, 0, 0.0},
    {rom::k17, 0x8023F530, 0, kWork, 18, 0, 0, 0.0},
    {rom::k17, 0x8023F584, 4, kWork, 19, 0, 0, 0.0},
});

// How many descriptor rows each section's sites need.
struct SectionRowCount {
    int section;
    std::uint32_t section_rom;
    std::size_t rows;
};

constexpr auto kNeededRows = std::to_array<SectionRowCount>({
    {3, rom::k03, 4},
    {4, rom::k04, 19},
    {5, rom::k05, 13},
    {10, rom::k10, 9},
    {11, rom::k11, 13},
    {13, rom::k13, 8},
    {16, rom::k16, 28},
    {17, rom::k17, 6},
});

std::vector<EnemyStoreSite>& section_rows() {
    static std::vector<EnemyStoreSite> rows;
    return rows;
}

// The table's counts and each section home's, by section number.
std::vector<SectionRowCount> needed_rows() {
    std::vector<SectionRowCount> needed(kNeededRows.begin(), kNeededRows.end());
    for (const EnemySectionHome* home : native_enemy_section_homes()) {
        if (home->needed_store_rows != 0) {
            needed.push_back({home->section, home->section_rom, home->needed_store_rows});
        }
    }
    std::stable_sort(needed.begin(), needed.end(),
                     [](const SectionRowCount& a, const SectionRowCount& b) { return a.section < b.section; });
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
    if (const EnemyStoreSite* row = enemy_store_sites::find_in(enemy_store_sites::kBuiltInRows, section_rom, pc)) {
        return row;
    }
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
            enemy_store_sites::count_in(enemy_store_sites::kBuiltInRows, section.section_rom) +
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
