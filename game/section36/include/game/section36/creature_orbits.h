#pragma once
// The creature's four orbit phases (states 5-8): laps of 90 frames at radius 600 about the
// origin, minions spawned at a lap's end while enough child entries are free, and the seekers and
// the shot fan of the later phases.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION36_CREATURE_ORBITS(F, ALIAS)    \
    F(velm_s36_creature_orbit_a, 0x80220084, 0x5E0) \
    F(velm_s36_creature_orbit_b, 0x80220664, 0x798) \
    F(velm_s36_creature_orbit_c, 0x80220DFC, 0x65C) \
    F(velm_s36_creature_orbit_d, 0x80221458, 0x6E8)

VELM_SECTION_FUNCTIONS(section36, VELM_SECTION36_CREATURE_ORBITS)

namespace game::section36 {

// The minion lists of the orbit phases, the seekers' and, per phase, the double that turns the
// orbit angle's degrees into the sine's argument (overlay data).
constexpr std::uint32_t kMinionListA = 0x80222610;
constexpr std::uint32_t kMinionListB = 0x80222624;
constexpr std::uint32_t kMinionListC = 0x80222644;
constexpr std::uint32_t kSeekerList = 0x80222770;
constexpr std::uint32_t kOrbitFactorA = 0x80222980;
constexpr std::uint32_t kOrbitFactorB = 0x80222988;
constexpr std::uint32_t kOrbitFactorC = 0x80222990;
constexpr std::uint32_t kOrbitFactorD = 0x80222998;

}  // namespace game::section36
