// Section 14's enemy terms: the kinds it covers and the stores of its column and shuttle.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "runtime/guest_memory.h"

#include "game/section14/addresses.h"
#include "game/section14/column.h"
#include "game/section14/hook_sites.h"
#include "game/section14/shuttle.h"

#include <array>

namespace velm::native_enemy::section14_terms {

constexpr std::uint32_t kRom = game::section14::kRomAddress;
namespace site = game::section14::site;

constexpr auto kSharedKinds =
    std::to_array<CoveredKindRange>({{kRom, 520, 520}, {kRom, 522, 524}, {kRom, 577, 577}, {kRom, 585, 585}});

// The sites of its per-section kinds whose stores are plain terms.
using namespace enemy_wave_terms;

// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kRiseHeightSite, kEnemyWaveObject, 0xA0, 20, 0, 0x34, 3, constant<bits_of(770.0)>, work_float<0x58>,
      game::section14::kRiseAngleFactor},
     {site::kPulseScaleSite, kEnemyWaveWork, 0x58, 23, 0, 0x34, 5, game_double<game::section14::kPulseScale>,
      game_double<game::section14::kPulseOffset>, game::section14::kPulseAngleFactor}});

constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kTurnSite, 0x14, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kGrowScaleXSite, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                 {kRom, site::kGrowScaleZSite, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kGrowScaleYSite, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                 {kRom, site::kGrowthScaleSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 14,
                                            .section_rom = kRom,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section14_terms
