// Section 48's enemy terms: the kinds it covers and the heights of its bobbing objects.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "runtime/guest_memory.h"

#include "game/section48/addresses.h"
#include "game/section48/bobbing_objects.h"
#include "game/section48/hook_sites.h"

#include <array>

namespace velm::native_enemy::section48_terms {

constexpr std::uint32_t kRom = game::section48::kRomAddress;
namespace site = game::section48::site;

using namespace enemy_wave_terms;

// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{site::kFlagBobberHeightSite, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 5, constant<bits_of(150.0)>,
      constant<bits_of(-550.0)>, game::section48::kFlagBobberFactor},
     {site::kBobberHeightSite, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 5, constant<bits_of(150.0)>,
      constant<bits_of(-550.0)>, game::section48::kBobberFactor},
     {site::kRestingBobberHeightSite, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 3, constant<bits_of(350.0)>,
      constant<bits_of(-400.0)>, game::section48::kRestingBobberFactor},
     {site::kDeepBobberHeightSite, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 3, constant<bits_of(400.0)>,
      constant<bits_of(-650.0)>, game::section48::kDeepBobberFactor}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 550, 555}, {kRom, 569, 573}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 48, .section_rom = kRom, .shared_kinds = kSharedKinds, .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section48_terms
