// Section 47's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section47/addresses.h"

#include <array>

namespace velm::native_enemy::section47_terms {

constexpr std::uint32_t kRom = game::section47::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({{kRom, 0x8023EDA8, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023DFCC, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023DFD0, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023DFD8, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023E230, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023E238, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023E23C, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023F544, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023F548, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023F54C, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023EA98, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023E294, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 81, 81},
                                                               {kRom, 479, 480},
                                                               {kRom, 488, 488},
                                                               {kRom, 514, 517},
                                                               {kRom, 537, 537},
                                                               {kRom, 540, 540},
                                                               {kRom, 542, 542},
                                                               {kRom, 567, 567},
                                                               {kRom, 588, 588}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 47, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section47_terms
