// Section 44's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section44/addresses.h"

#include <array>

namespace velm::native_enemy::section44_terms {

constexpr std::uint32_t kRom = game::section44::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 47, 65}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 44, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section44_terms
