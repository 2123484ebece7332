#pragma once
// The creature's last state: it moves to the arena point (0, 700) and sweeps across the arena
// again and again along one of four lanes, three decoys (kind 452) sweeping the other three,
// with now and then a missile attack between two sweeps; and the decoy itself, which sweeps once.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION37_DECOY_SWEEP(F, ALIAS)    \
    F(velm_s37_decoy_update, 0x8021E634, 0x368) \
    F(velm_s37_creature_decoy_sweep, 0x80220938, 0xC10)

VELM_SECTION_FUNCTIONS(section37, VELM_SECTION37_DECOY_SWEEP)

namespace game::section37 {

// The decoy's description list.
constexpr std::uint32_t kDecoyList = 0x80221908;
// Degrees-to-radians factors (doubles): the creature's rise to the arena point and its landing
// there, the two halves of its sweep and its position on the sweep; the decoy's two halves and
// position.
constexpr std::uint32_t kSweepRiseFactor = 0x80221AC0;
constexpr std::uint32_t kSweepLandFactor = 0x80221AC8;
constexpr std::uint32_t kSweepFirstHalfFactor = 0x80221AD0;
constexpr std::uint32_t kSweepSecondHalfFactor = 0x80221AD8;
constexpr std::uint32_t kSweepPositionFactor = 0x80221AE0;
constexpr std::uint32_t kDecoyFirstHalfFactor = 0x802219E8;
constexpr std::uint32_t kDecoySecondHalfFactor = 0x802219F0;
constexpr std::uint32_t kDecoyPositionFactor = 0x802219F8;

}  // namespace game::section37
