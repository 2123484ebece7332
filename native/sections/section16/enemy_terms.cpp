// Section 16's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section16/addresses.h"

#include <array>

namespace velm::native_enemy::section16_terms {

constexpr std::uint32_t kRom = game::section16::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>(
    {{kRom, 325, 325}, {kRom, 366, 369}, {kRom, 382, 386}, {kRom, 392, 392}, {kRom, 398, 398}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 512, 512}, {kRom, 584, 584}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 16,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 28};
    return kHome;
}

}  // namespace velm::native_enemy::section16_terms
