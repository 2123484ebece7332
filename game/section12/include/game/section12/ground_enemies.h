#pragma once
// Section 12's ground-enemy family: kind 354 stands on the ground carrying its rider, kind 355, as
// child 0; shot down it leaves the family's remains and sets the event flag its spawn point names;
// kind 356 stands on the ground at full scale.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_GROUND_ENEMIES(F, ALIAS) \
    F(velm_s12_8023D6E0, 0x8023D6E0, 0xAC)      \
    F(velm_s12_8023D7C4, 0x8023D7C4, 0x54)      \
    F(velm_s12_8023D828, 0x8023D828, 0xA8)      \
    F(velm_s12_8023D8D8, 0x8023D8D8, 0x34)      \
    F(velm_s12_8023D90C, 0x8023D90C, 0x190)     \
    F(velm_s12_8023DA9C, 0x8023DA9C, 0xB0)      \
    F(velm_s12_8023DBE0, 0x8023DBE0, 0x7C)      \
    F(velm_s12_8023DC5C, 0x8023DC5C, 0x54)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_GROUND_ENEMIES)

namespace game::section12 {

// Overlay data: the rider's sprite script, the rider's list, the remains' list and script, and the
// standing enemy's list and script.
constexpr std::uint32_t kRiderScript = 0x8023F9F8;
constexpr std::uint32_t kRiderList = 0x8023FA04;
constexpr std::uint32_t kRemainsScript = 0x8023FA34;
constexpr std::uint32_t kRemainsList = 0x8023FA40;
constexpr std::uint32_t kStandingScript = 0x8023FA78;
constexpr std::uint32_t kStandingList = 0x8023FA84;

}  // namespace game::section12
