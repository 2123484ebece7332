// Section 45's enemy terms: none of its own yet; the shared tables still list its kinds.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section45/addresses.h"

namespace velm::native_enemy::section45_terms {

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 45, .section_rom = game::section45::kRomAddress};
    return kHome;
}

}  // namespace velm::native_enemy::section45_terms
