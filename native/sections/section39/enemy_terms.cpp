// Section 39's enemy terms: the kinds it covers and the store rows its sites need, one of them
// built in ahead of the section's translation.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section39/addresses.h"

#include <array>

namespace velm::native_enemy::section39_terms {

constexpr std::uint32_t kRom = game::section39::kRomAddress;

constexpr std::uint8_t kWork = 1;

// Ahead of the section's own list: the turn of its work block's heading.
constexpr auto kStoreRows = std::to_array<EnemyStoreSite>({{kRom, 0x8021E4CC, 4, kWork, 19, 0, 0, 0.0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 472, 477}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 39,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 10,
                                            .store_rows = kStoreRows};
    return kHome;
}

}  // namespace velm::native_enemy::section39_terms
