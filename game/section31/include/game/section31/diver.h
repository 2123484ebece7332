#pragma once
// Kind 271, the circling diver: it circles 300 above the ground with its model spinning, dives at
// the player once the player is steeply below it, and climbs back; defeated, it spins up and
// squashes into a thin upright line.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_DIVER(F, ALIAS)             \
    F(velm_s31_k271_spiral, 0x80220D28, 0x254)     \
    F(velm_s31_k271_dive, 0x80220F7C, 0x594)       \
    F(velm_s31_k271_spin_death, 0x80221510, 0x13C) \
    F(velm_s31_k271_update, 0x8022164C, 0x80)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_DIVER)

namespace game::section31 {

enum DiverState : std::int32_t { kDiverSpiral = 1, kDiverDive = 2 };

// Overlay data: the rate the model's tilt returns to upright after the dive, the defeat's
// threshold and stretch rate, and its squash rate.
constexpr std::uint32_t kDiverTiltReturn = 0x80223970;
constexpr std::uint32_t kDiverStretch = 0x80223978;
constexpr std::uint32_t kDiverSquash = 0x80223980;

}  // namespace game::section31
