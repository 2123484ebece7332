// Section 48's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_wave_sites.h"
#include "runtime/guest_memory.h"

#include "game/section48/addresses.h"

#include <array>

namespace velm::native_enemy::section48_terms {

constexpr std::uint32_t kRom = game::section48::kRomAddress;

using namespace enemy_wave_terms;

// Its sites whose stores are counter waves.
const auto kCounterWaves = std::to_array<EnemyCounterWaveSite>(
    {{0x8023D848, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 5, constant<150.0>, constant<-550.0>, 0x8023E6C0},
     {0x8023D9F8, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 5, constant<150.0>, constant<-550.0>, 0x8023E6C8},
     {0x8023DD60, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 3, constant<350.0>, constant<-400.0>, 0x8023E6D0},
     {0x8023E314, kEnemyWaveObject, 0xA0, 20, 2, 0x34, 3, constant<400.0>, constant<-650.0>, 0x8023E6D8}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 550, 555}, {kRom, 569, 573}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 48, .section_rom = kRom, .shared_kinds = kSharedKinds, .counter_waves = kCounterWaves};
    return kHome;
}

}  // namespace velm::native_enemy::section48_terms
