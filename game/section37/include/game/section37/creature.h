#pragma once
// Kind 446, the section's main creature: its spawn and gauge, its frame on the shared main-creature
// frame, its message routine, its entrance, its rise and charge, spin, hop and missile attack
// (creature_states.cpp) and its defeat; and the overlay's empty routines, at the message entries of
// kinds 447 to 453 and at the addresses only kind descriptors reach.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION37_CREATURE(F, ALIAS)                  \
    ALIAS(velm_do_nothing, 0x8021D6D0, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021D6D8, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021D768, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021D770, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021DAE8, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021DAF0, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021DF30, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021DF38, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E154, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E15C, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E61C, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E624, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E62C, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E99C, 0x8)                \
    ALIAS(velm_do_nothing, 0x8021E9A4, 0x8)                \
    F(velm_s37_creature_spawn, 0x8021EC10, 0xAC)           \
    F(velm_s37_creature_message, 0x8021ECBC, 0x27C)        \
    F(velm_s37_creature_entrance, 0x8021EF38, 0x14C)       \
    F(velm_s37_remaining_8021F084, 0x8021F084, 0x794)      \
    F(velm_s37_creature_spin, 0x8021F818, 0x378)           \
    F(velm_s37_remaining_8021FB90, 0x8021FB90, 0x430)      \
    F(velm_s37_creature_missile_attack, 0x8021FFC0, 0x1DC) \
    F(velm_s37_creature_defeat, 0x80221548, 0x12C)         \
    F(velm_s37_remaining_80221674, 0x80221674, 0x1DC)

VELM_SECTION_FUNCTIONS(section37, VELM_SECTION37_CREATURE)

namespace game::section37 {

// The creature's states with a routine.
namespace creature_state {
constexpr std::int32_t kEntrance = 1;
constexpr std::int32_t kRiseAndCharge = 2;
constexpr std::int32_t kSpin = 3;
constexpr std::int32_t kHop = 4;
constexpr std::int32_t kMissileAttack = 5;
constexpr std::int32_t kAlternateBody = 6;
constexpr std::int32_t kDecoySweep = 7;
constexpr std::int32_t kDefeat = 10;
}  // namespace creature_state

// The event flag that ends the encounter for good.
constexpr std::uint32_t kEncounterFlag = 126;
// Description lists: the creature's group, its children 0 (the rider), 1 (the back effect),
// 2 (the growth) and 3 (the missile), and the defeat effect's group.
constexpr std::uint32_t kCreatureList = 0x80221938;
constexpr std::uint32_t kRiderList = 0x802218EC;
constexpr std::uint32_t kBackEffectList = 0x802218D8;
constexpr std::uint32_t kGrowthList = 0x802218B0;
constexpr std::uint32_t kMissileList = 0x80221870;
constexpr std::uint32_t kDefeatEffectList = 0x80221924;
// The state dispatch's jump and its ten-entry table.
constexpr std::uint32_t kStateJump = 0x802216D0;
constexpr std::uint32_t kStateTable = 0x80221AE8;
// Degrees-to-radians factors (doubles): state 2's rise, sink and second rise, state 4's hop and
// landing.
constexpr std::uint32_t kRiseFactor = 0x80221A40;
constexpr std::uint32_t kSinkFactor = 0x80221A48;
constexpr std::uint32_t kRiseAgainFactor = 0x80221A50;
constexpr std::uint32_t kHopFactor = 0x80221A70;
constexpr std::uint32_t kHopLandFactor = 0x80221A78;

}  // namespace game::section37
