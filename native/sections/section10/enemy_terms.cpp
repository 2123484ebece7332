// Section 10's enemy terms: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section10/addresses.h"

#include <array>

namespace velm::native_enemy::section10_terms {

constexpr std::uint32_t kRom = game::section10::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 312, 315}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 10, .section_rom = kRom, .direct_kinds = kDirectKinds, .needed_store_rows = 9};
    return kHome;
}

}  // namespace velm::native_enemy::section10_terms
