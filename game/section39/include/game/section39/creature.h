#pragma once
// Kind 472, the section's main creature: its spawn with child 0 and the gauge, its frame on the
// shared main-creature frame, its message routine and its five states (entrance, charge,
// knockdown, hop, defeat). Two empty routines lie among them.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION39_CREATURE(F, ALIAS)             \
    F(velm_s39_creature_spawn, 0x8021DD6C, 0x148)     \
    F(velm_s39_creature_message, 0x8021DEB4, 0x254)   \
    F(velm_s39_creature_entrance, 0x8021E108, 0x2B4)  \
    ALIAS(velm_do_nothing, 0x8021E3BC, 0x8)           \
    F(velm_s39_creature_charge, 0x8021E3C4, 0x434)    \
    F(velm_s39_creature_knockdown, 0x8021E7F8, 0x380) \
    ALIAS(velm_do_nothing, 0x8021EB78, 0x8)           \
    F(velm_s39_creature_hop, 0x8021EB80, 0x2D0)       \
    F(velm_s39_creature_defeat, 0x8021EE50, 0x1F8)    \
    F(velm_s39_remaining_8021F048, 0x8021F048, 0xC8)

VELM_SECTION_FUNCTIONS(section39, VELM_SECTION39_CREATURE)

namespace game::section39 {

// The creature's states with a routine.
namespace creature_state {
constexpr std::int32_t kEntrance = 1;
constexpr std::int32_t kCharge = 3;
constexpr std::int32_t kKnockdown = 4;
constexpr std::int32_t kHop = 6;
constexpr std::int32_t kDefeat = 10;
}  // namespace creature_state

// The event flag that ends the encounter for good.
constexpr std::uint32_t kEncounterFlag = 128;
// Description lists: the creature's group, child 0 (made at spawn), child 1 (made at 6 hit points)
// and the ending's group; the creature's sprite script (overlay data).
constexpr std::uint32_t kCreatureList = 0x8021F258;
constexpr std::uint32_t kChild0List = 0x8021F110;
constexpr std::uint32_t kChild1List = 0x8021F138;
constexpr std::uint32_t kEndingList = 0x8021F178;
constexpr std::uint32_t kCreatureScript = 0x8021F24C;
// The state dispatch: its jump and its ten-entry table.
constexpr std::uint32_t kStateJump = 0x8021F088;
constexpr std::uint32_t kStateTable = 0x8021F2F8;
// Doubles: state 1's sine argument and yaw spin factors, state 3's rise argument and pitch spin
// factors, state 4's scale step while falling.
constexpr std::uint32_t kEntranceArgumentFactor = 0x8021F2D0;
constexpr std::uint32_t kEntranceSpinFactor = 0x8021F2D8;
constexpr std::uint32_t kRiseArgumentFactor = 0x8021F2E0;
constexpr std::uint32_t kRiseSpinFactor = 0x8021F2E8;
constexpr std::uint32_t kFallScaleStep = 0x8021F2F0;

}  // namespace game::section39
