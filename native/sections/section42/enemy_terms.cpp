// Section 42's enemy terms: the kinds it covers, alone and beside other sections, and the store
// rows its sites need.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section42/addresses.h"

#include <array>

namespace velm::native_enemy::section42_terms {

constexpr std::uint32_t kRom = game::section42::kRomAddress;

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 364, 365}, {kRom, 379, 381}});
constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 525, 534}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 42,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 11};
    return kHome;
}

}  // namespace velm::native_enemy::section42_terms
