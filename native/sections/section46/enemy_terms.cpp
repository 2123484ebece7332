// Section 46's enemy terms, ahead of its translation: the kinds it covers.
// Its shared kinds are tried before section 9's, which defines kinds 521, 541 and 545 too.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section46/addresses.h"

#include <array>

namespace velm::native_enemy::section46_terms {

constexpr std::uint32_t kRom = game::section46::kRomAddress;

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>(
    {{kRom, 521, 521}, {kRom, 541, 541}, {kRom, 545, 545}, {kRom, 548, 549}, {kRom, 556, 558}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 46, .section_rom = kRom, .shared_kinds = kSharedKinds, .shared_kinds_first = true};
    return kHome;
}

}  // namespace velm::native_enemy::section46_terms
