// Section 13's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section13/addresses.h"

#include <array>

namespace velm::native_enemy::section13_terms {

constexpr std::uint32_t kRom = game::section13::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({{kRom, 0x8022ED94, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8022EF48, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 326, 329}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 493, 494}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 13,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 8,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section13_terms
