// Section 11's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section11/addresses.h"

#include <array>

namespace velm::native_enemy::section11_terms {

constexpr std::uint32_t kRom = game::section11::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 308, 310}, {kRom, 318, 319}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 11, .section_rom = kRom, .direct_kinds = kDirectKinds, .needed_store_rows = 13};
    return kHome;
}

}  // namespace velm::native_enemy::section11_terms
