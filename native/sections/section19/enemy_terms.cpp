// Section 19's enemy terms: the kinds it covers and the stores of its creatures and turning object.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section19/addresses.h"
#include "game/section19/creatures.h"
#include "game/section19/hook_sites.h"

#include <array>

namespace velm::native_enemy::section19_terms {

constexpr std::uint32_t kRom = game::section19::kRomAddress;
namespace site = game::section19::site;
using game::section19::kGuardShrinkStep;
using game::section19::kGuardStretchStep;
using game::section19::kWatcherShrinkStep;
using game::section19::kWatcherStretchStep;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>(
    {{kRom, site::kGuardTurnSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
     {kRom, site::kHomeTurnSite, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
     {kRom, site::kBrakeSpeedSite, 0, kEnemySiteWork, 18, 0, 0, 0.0, 0},
     {kRom, site::kGuardStretchXSite, 0x18, kEnemySiteObject, 25, 4, kGuardStretchStep, 0.5, 0},
     {kRom, site::kGuardStretchZSite, 0x20, kEnemySiteObject, 25, 4, 0, 0.0, 0x18},
     {kRom, site::kGuardStretchYSite, 0x1C, kEnemySiteObject, 25, 2, kGuardShrinkStep, 3.0, 0},
     {kRom, site::kWatcherStretchXSite, 0x18, kEnemySiteObject, 25, 4, kWatcherStretchStep, 0.5, 0},
     {kRom, site::kWatcherStretchZSite, 0x20, kEnemySiteObject, 25, 4, 0, 0.0, 0x18},
     {kRom, site::kWatcherStretchYSite, 0x1C, kEnemySiteObject, 25, 2, kWatcherShrinkStep, 3.0, 0},
     {kRom, site::kGuardShrinkSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
     {kRom, site::kWatcherShrinkSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
     {kRom, site::kTurnSite, 0x14, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 66, 67}, {kRom, 505, 507}, {kRom, 565, 566}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 19, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section19_terms
