// Section 13's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section13/addresses.h"

#include <array>

namespace velm::native_enemy::section13_terms {

constexpr std::uint32_t kRom = game::section13::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 326, 329}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 493, 494}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 13,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 8};
    return kHome;
}

}  // namespace velm::native_enemy::section13_terms
