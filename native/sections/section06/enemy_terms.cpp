// Section 6's enemy terms, ahead of its translation: kind 564 follows the parent its work names.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section06/addresses.h"

namespace velm::native_enemy::section06_terms {

bool special_parent(std::uint32_t k, std::int32_t, std::int16_t) { return k == 564; }

constexpr EnemySectionRiders kRiders{.special_parent = special_parent};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 6, .section_rom = game::section06::kRomAddress, .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section06_terms
