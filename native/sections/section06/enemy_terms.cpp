// Section 6's enemy terms, ahead of its translation: kind 564 follows the parent its work names.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section06/addresses.h"

#include <array>

namespace velm::native_enemy::section06_terms {

constexpr std::uint32_t kRom = game::section06::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 357, 358}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 79, 79},
                                                               {kRom, 490, 492},
                                                               {kRom, 496, 496},
                                                               {kRom, 513, 513},
                                                               {kRom, 519, 519},
                                                               {kRom, 562, 564},
                                                               {kRom, 568, 568},
                                                               {kRom, 574, 576}});

bool special_parent(std::uint32_t k, std::int32_t, std::int16_t) { return k == 564; }

constexpr EnemySectionRiders kRiders{.special_parent = special_parent};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 6,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section06_terms
