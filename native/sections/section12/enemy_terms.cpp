// Section 12's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section12/addresses.h"

#include <array>

namespace velm::native_enemy::section12_terms {

constexpr std::uint32_t kRom = game::section12::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({{kRom, 0x8023F658, 0xC, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023F98C, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 354, 356}});

constexpr auto kSharedKinds =
    std::to_array<CoveredKindRange>({{kRom, 489, 489}, {kRom, 497, 500}, {kRom, 559, 561}, {kRom, 582, 583}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 12,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section12_terms
