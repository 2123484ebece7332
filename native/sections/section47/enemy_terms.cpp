// Section 47's enemy terms, ahead of its translation: the kinds it covers.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section47/addresses.h"

#include <array>

namespace velm::native_enemy::section47_terms {

constexpr std::uint32_t kRom = game::section47::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 81, 81},
                                                               {kRom, 479, 480},
                                                               {kRom, 488, 488},
                                                               {kRom, 514, 517},
                                                               {kRom, 537, 537},
                                                               {kRom, 540, 540},
                                                               {kRom, 542, 542},
                                                               {kRom, 567, 567},
                                                               {kRom, 588, 588}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 47, .section_rom = kRom, .shared_kinds = kSharedKinds};
    return kHome;
}

}  // namespace velm::native_enemy::section47_terms
