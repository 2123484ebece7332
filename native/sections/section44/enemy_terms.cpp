// Section 44's enemy terms: the kinds it covers and the rows of its equation sites.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section44/addresses.h"
#include "game/section44/hook_sites.h"

#include <array>

namespace velm::native_enemy::section44_terms {

constexpr std::uint32_t kRom = game::section44::kRomAddress;
namespace site = game::section44::site;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kStandingTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kPacerTurnBackSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kAsideHeadingSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kBackHeadingSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kAsideYawSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 47, 65}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 44, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section44_terms
