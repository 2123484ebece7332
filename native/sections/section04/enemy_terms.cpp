// Section 4's enemy terms: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section04/addresses.h"

#include <array>

namespace velm::native_enemy::section04_terms {

constexpr std::uint32_t kRom = game::section04::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 266, 268}, {kRom, 297, 299}, {kRom, 341, 347}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 4, .section_rom = kRom, .direct_kinds = kDirectKinds, .needed_store_rows = 19};
    return kHome;
}

}  // namespace velm::native_enemy::section04_terms
