// Section 19's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section19/addresses.h"

#include <array>

namespace velm::native_enemy::section19_terms {

constexpr std::uint32_t kRom = game::section19::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, 0x8023E18C, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8023E5C0, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8023E420, 0, kEnemySiteWork, 18, 0, 0, 0.0, 0},
                                 {kRom, 0x8023E780, 0x18, kEnemySiteObject, 25, 4, 0x8023EDE0, 0.5, 0},
                                 {kRom, 0x8023E784, 0x20, kEnemySiteObject, 25, 4, 0, 0.0, 0x18},
                                 {kRom, 0x8023E788, 0x1C, kEnemySiteObject, 25, 2, 0x8023EDD8, 3.0, 0},
                                 {kRom, 0x8023EBC4, 0x18, kEnemySiteObject, 25, 4, 0x8023EE18, 0.5, 0},
                                 {kRom, 0x8023EBC8, 0x20, kEnemySiteObject, 25, 4, 0, 0.0, 0x18},
                                 {kRom, 0x8023EBCC, 0x1C, kEnemySiteObject, 25, 2, 0x8023EE10, 3.0, 0},
                                 {kRom, 0x8023E7A8, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
                                 {kRom, 0x8023EBEC, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
                                 {kRom, 0x8023DE30, 0x14, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 66, 67}, {kRom, 505, 507}, {kRom, 565, 566}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 19, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section19_terms
