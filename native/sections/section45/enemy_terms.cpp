// Section 45's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section45/addresses.h"

#include <array>

namespace velm::native_enemy::section45_terms {

constexpr std::uint32_t kRom = game::section45::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 501, 504}, {kRom, 508, 510}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 45, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section45_terms
