// Section 18's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section18/addresses.h"

#include <array>

namespace velm::native_enemy::section18_terms {

constexpr std::uint32_t kRom = game::section18::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 29, 46}, {kRom, 68, 70}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 18, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section18_terms
