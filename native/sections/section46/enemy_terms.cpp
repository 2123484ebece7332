// Section 46's enemy terms: the kinds it covers and the sways of its falling pieces and swinging
// objects. Its shared kinds are tried before section 9's, which defines kinds 521, 541 and 545 too.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "runtime/guest_memory.h"

#include "game/section46/addresses.h"
#include "game/section46/falling_pieces.h"
#include "game/section46/hook_sites.h"
#include "game/section46/switch_and_swingers.h"

#include <array>

namespace velm::native_enemy::section46_terms {

constexpr std::uint32_t kRom = game::section46::kRomAddress;
namespace site = game::section46::site;

using namespace enemy_wave_terms;

// Its sites whose stores are counter waves: the piece's x and the swinger's x and z.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kPieceSwaySite, kEnemyWaveObject, 0x9C, 11, 2, 0x34, 10, work_float<0x58>, constant<bits_of(0.0)>,
      game::section46::kPieceSwayFactor, true},
     {site::kSwingXSite, kEnemyWaveObject, 0x9C, 20, 2, 0x34, 2, work_float<0x58>, work_float<0x60>,
      game::section46::kSwingFactor},
     {site::kSwingZSite, kEnemyWaveObject, 0xA4, 20, 2, 0x34, 2, work_float<0x5C>, work_float<0x64>,
      game::section46::kSwingFactor}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>(
    {{kRom, 521, 521}, {kRom, 541, 541}, {kRom, 545, 545}, {kRom, 548, 549}, {kRom, 556, 558}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 46,
                                            .section_rom = kRom,
                                            .shared_kinds = kSharedKinds,
                                            .shared_kinds_first = true,
                                            .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section46_terms
