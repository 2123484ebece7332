// Section 14's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "runtime/guest_memory.h"

#include "game/section14/addresses.h"

#include <array>

namespace velm::native_enemy::section14_terms {

constexpr std::uint32_t kRom = game::section14::kRomAddress;

constexpr auto kSharedKinds =
    std::to_array<CoveredKindRange>({{kRom, 520, 520}, {kRom, 522, 524}, {kRom, 577, 577}, {kRom, 585, 585}});

// The sites of its per-section kinds whose stores are plain terms.
using namespace enemy_wave_terms;

// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{0x8023D784, kEnemyWaveObject, 0xA0, 20, 0, 0x34, 3, constant<770.0>, work_float<0x58>, 0x8023E5D0},
     {0x8023DDDC, kEnemyWaveWork, 0x58, 23, 0, 0x34, 5, game_double<0x8023E5E8>, game_double<0x8023E5F0>, 0x8023E5E0}});

constexpr auto kSiteRows = std::to_array<EnemySiteRow>({{kRom, 0x8023D884, 0x14, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023D8C8, 0x18, kEnemySiteObject, 18, 0, 0, 0.0, 0},
                                                        {kRom, 0x8023D8CC, 0x20, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023D8D4, 0x1C, kEnemySiteObject, 18, 0, 0, 0.0, 0x18},
                                                        {kRom, 0x8023DE88, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 14,
                                            .section_rom = kRom,
                                            .shared_kinds = kSharedKinds,
                                            .site_rows = kSiteRows,
                                            .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section14_terms
