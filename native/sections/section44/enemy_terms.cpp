// Section 44's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section44/addresses.h"

#include <array>

namespace velm::native_enemy::section44_terms {

constexpr std::uint32_t kRom = game::section44::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, 0x80231190, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80232070, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802327FC, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802328B8, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802328F4, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 47, 65}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 44, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section44_terms
