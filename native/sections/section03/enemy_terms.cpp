// Section 3's enemy terms: kind 133 follows the parent its work names while in its first state;
// kind 261 stands where the world module keeps its point.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section03/addresses.h"

namespace velm::native_enemy::section03_terms {

bool special_parent(std::uint32_t k, std::int32_t state, std::int16_t) { return k == 133 && state == 1; }

constexpr EnemySectionRiders kRiders{.special_parent = special_parent,
                                     .placed_at_point = {261, 0x8021BDE8, 0x8021BDF4, 0x8021BCE0}};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{
        .section = 3, .section_rom = game::section03::kRomAddress, .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section03_terms
