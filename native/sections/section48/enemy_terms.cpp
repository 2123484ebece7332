// Section 48's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section48/addresses.h"

#include <array>

namespace velm::native_enemy::section48_terms {

constexpr std::uint32_t kRom = game::section48::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 550, 555}, {kRom, 569, 573}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 48, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section48_terms
