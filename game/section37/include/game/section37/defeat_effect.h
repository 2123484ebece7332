#pragma once
// Kind 453, the effect the beaten creature leaves 50 above itself: it grows, spins ever slower and
// shrinks away, and then sends a living party on to area 363.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION37_DEFEAT_EFFECT(F, ALIAS) F(velm_s37_defeat_effect_update, 0x8021E9AC, 0x264)

VELM_SECTION_FUNCTIONS(section37, VELM_SECTION37_DEFEAT_EFFECT)

namespace game::section37 {

// Doubles: the growth's fraction per frame, the shrink's step of the object scale and of the part
// scale (the first also the end limit of the part scale).
constexpr std::uint32_t kDefeatEffectGrowFraction = 0x80221A00;
constexpr std::uint32_t kDefeatEffectShrinkStep = 0x80221A08;
constexpr std::uint32_t kDefeatEffectPartShrinkStep = 0x80221A10;
// The area a living party goes on to once the encounter is over.
constexpr std::uint32_t kNextArea = 363;

}  // namespace game::section37
