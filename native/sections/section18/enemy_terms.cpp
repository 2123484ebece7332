// Section 18's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section18/addresses.h"

#include <array>

namespace velm::native_enemy::section18_terms {

constexpr std::uint32_t kRom = game::section18::kRomAddress;

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, 0x8022DDA0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022E6BC, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022F1A0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022FC08, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80230400, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80230AE0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802310F0, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x80231688, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8023215C, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022E430, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8022F97C, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x802325F0, 0x4, kEnemySiteWork, 19, 0, 0, 0.0, 0},
                                 {kRom, 0x8023267C, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4},
                                 {kRom, 0x8022E434, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4},
                                 {kRom, 0x8022F980, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0x4}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 29, 46}, {kRom, 68, 70}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 18, .section_rom = kRom, .shared_kinds = kSharedKinds, .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section18_terms
