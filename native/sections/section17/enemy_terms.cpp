// Section 17's enemy terms, ahead of its translation: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section17/addresses.h"

#include <array>

namespace velm::native_enemy::section17_terms {

constexpr std::uint32_t kRom = game::section17::kRomAddress;

constexpr std::uint8_t kWork = 1;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 300, 307}, {kRom, 377, 378}, {kRom, 393, 393}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 78, 78}, {kRom, 495, 495}, {kRom, 578, 578}});

// Ahead of the section's own list.
constexpr auto kStoreRows = std::to_array<EnemyStoreSite>({{kRom, 0x8023DF18, 12, kWork, 19, 0, 0, 0.0},
                                                           {kRom, 0x8023E9FC, 4, kWork, 19, 2, 0, 0.0},
                                                           {kRom, 0x8023F27C, 4, kWork, 19, 0, 0, 0.0},
                                                           {kRom, 0x8023F2AC, 4, kWork, 19, 0, 0, 0.0},
                                                           {kRom, 0x8023F530, 0, kWork, 18, 0, 0, 0.0},
                                                           {kRom, 0x8023F584, 4, kWork, 19, 0, 0, 0.0}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 17,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 6,
                                            .store_rows = kStoreRows};
    return kHome;
}

}  // namespace velm::native_enemy::section17_terms
