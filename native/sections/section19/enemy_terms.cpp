// Section 19's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section19/addresses.h"

#include <array>

namespace velm::native_enemy::section19_terms {

constexpr std::uint32_t kRom = game::section19::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 66, 67}, {kRom, 505, 507}, {kRom, 565, 566}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 19, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section19_terms
