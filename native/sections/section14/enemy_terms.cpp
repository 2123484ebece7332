// Section 14's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section14/addresses.h"

#include <array>

namespace velm::native_enemy::section14_terms {

constexpr std::uint32_t kRom = game::section14::kRomAddress;

constexpr auto kSharedKinds =
    std::to_array<CoveredKindRange>({{kRom, 520, 520}, {kRom, 522, 524}, {kRom, 577, 577}, {kRom, 585, 585}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 14, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section14_terms
