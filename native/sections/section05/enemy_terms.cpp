// Section 5's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section05/addresses.h"

#include <array>

namespace velm::native_enemy::section05_terms {

constexpr std::uint32_t kRom = game::section05::kRomAddress;

constexpr auto kDirectKinds =
    std::to_array<CoveredKindRange>({{kRom, 264, 265}, {kRom, 272, 273}, {kRom, 316, 317}, {kRom, 374, 376}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 5, .section_rom = kRom, .direct_kinds = kDirectKinds, .needed_store_rows = 13};
    return kHome;
}

}  // namespace velm::native_enemy::section05_terms
