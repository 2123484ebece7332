#pragma once
// The minions the orbit states make as the creature's children 2-9: the hopper (436), which grows
// as it falls, squashes and hops again; the swimmer (437), which strokes with its animation inside
// the height band 200-1200 and turns between strokes; and the charger (438), which lands, brakes,
// runs at the player and bursts, leaving a trail of puffs.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_MINIONS(F, ALIAS)            \
    F(velm_s36_hopper_live, 0x8021D6E0, 0x3B4)      \
    F(velm_s36_hopper_dying, 0x8021DA94, 0xBC)      \
    F(velm_s36_hopper_behaviour, 0x8021DB50, 0x54)  \
    F(velm_s36_swimmer_live, 0x8021DBB4, 0x5EC)     \
    F(velm_s36_swimmer_dying, 0x8021E1A0, 0xE8)     \
    F(velm_s36_swimmer_behaviour, 0x8021E288, 0x54) \
    F(velm_s36_charger_live, 0x8021E2EC, 0x4B8)     \
    F(velm_s36_charger_burst, 0x8021E7A4, 0x64)     \
    F(velm_s36_charger_behaviour, 0x8021E808, 0x54)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_MINIONS)

namespace game::section36 {

// The work halfwords the minions keep (counter n at work +0x34 + 2n).
enum MinionCounter : std::uint32_t {
    // The hopper's phase (0 jump, 1 air, 2 squash), the swimmer's (0 start delay, 1 first
    // animation, 2 swimming), the charger's (0 falling, 1 braking, 2 charging).
    kMinionPhase = 0,
    // The hopper's squash angle, the swimmer's turned-away flag, the charger's charge frames.
    kMinionCount = 1,
    // Set once a contact may turn the minion away.
    kBounceOff = 2,
    // The swimmer's turn mode, the charger's trail frames.
    kMinionMode = 3,
    // Cleared by the swimmer's start, read by no routine.
    kSwimmerCleared = 4,
    kSwimmerStartDelay = 5,
};
// The description list of the charger's trail puff (overlay data).
constexpr std::uint32_t kPuffList = 0x802227A8;
// The hopper's squash (overlay data, doubles): the degrees to the sine's argument, the
// amplitudes of the x and z scales and of the y scale, and their base.
constexpr std::uint32_t kSquashFactor = 0x80222888;
constexpr std::uint32_t kSquashAmplitudeXZ = 0x80222890;
constexpr std::uint32_t kSquashBase = 0x80222898;
constexpr std::uint32_t kSquashAmplitudeY = 0x802228A0;

}  // namespace game::section36
