// Section 9's enemy terms: the kinds it covers and the exit's countdown.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section09/addresses.h"
#include "game/section09/hook_sites.h"

#include <array>

namespace velm::native_enemy::section09_terms {

constexpr std::uint32_t kRom = game::section09::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>(
    {{kRom, game::section09::site::kExitCountdownSite, 0, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 478, 478}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>(
    {{kRom, 521, 521}, {kRom, 541, 541}, {kRom, 543, 543}, {kRom, 545, 546}, {kRom, 587, 587}, {kRom, 590, 590}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 9,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section09_terms
