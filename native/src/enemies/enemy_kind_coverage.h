#pragma once
// The kinds the enemy layer covers, by the overlay section that defines each, as ranges of kind ids.

#include <cstdint>
#include <span>

namespace velm::native_enemy {

struct CoveredKindRange {
    std::uint32_t section_rom = 0;
    std::int16_t first = 0;
    std::int16_t last = 0;
};

// Kinds that one section alone defines: matched by their per-frame and contact routines.
std::span<const CoveredKindRange> native_enemy_direct_kind_ranges();
// Kinds that several sections define with routines of their own, matched by all three routines.
// A kind in two sections (which share one load slot) is listed first for the section tried first:
// the sections' native homes (enemy_section_home.h) by section number, a home that asks to be
// tried first ahead of them.
std::span<const CoveredKindRange> native_enemy_section_kind_ranges();

}  // namespace velm::native_enemy
