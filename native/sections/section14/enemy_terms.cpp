// Section 14's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section14/addresses.h"

#include <array>

namespace velm::native_enemy::section14_terms {

constexpr std::uint32_t kRom = game::section14::kRomAddress;

constexpr auto kSharedKinds =
    std::to_array<CoveredKindRange>({{kRom, 520, 520}, {kRom, 522, 524}, {kRom, 577, 577}, {kRom, 585, 585}});

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({{kRom, 0x8023D884, 0x14, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023D8C8, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023D8CC, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023D8D4, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023DE88, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 14, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section14_terms
