#pragma once
// Kind 403, the faller: the five children the creature's faller attack releases. Each shrinks away
// at the creature, waits by its number, drops twice from height 1000 near the player leaving an
// impact where it passes the ground, and returns onto the creature; the fifth releases it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION33_FALLER(F, ALIAS)          \
    F(velm_s33_faller_start, 0x8021F4C8, 0x16C)  \
    F(velm_s33_faller_drop, 0x8021F634, 0x570)   \
    F(velm_s33_faller_return, 0x8021FBA4, 0x1E0) \
    F(velm_s33_faller_update, 0x8021FD84, 0x9C)

VELM_SECTION_FUNCTIONS(section33, VELM_SECTION33_FALLER)

namespace game::section33 {

// The faller's states.
namespace faller_state {
constexpr std::int32_t kStart = 1;
constexpr std::int32_t kDrop = 2;
constexpr std::int32_t kReturn = 10;
}  // namespace faller_state

// The faller's work words (counter n at work +0x34 + 2n): its step counter, its second counter
// (the start delay, then the growth delay), its drop count, its angle step and its number.
namespace faller_word {
constexpr std::uint32_t kStep = 0;
constexpr std::uint32_t kSecond = 1;
constexpr std::uint32_t kDrops = 2;
constexpr std::uint32_t kAngleStep = 3;
constexpr std::uint32_t kNumber = 8;
}  // namespace faller_word

// Doubles (overlay data): the shrink steps at the creature and below the ground, the angle factors
// of fallers 1-4 and of faller 5, the growth step of the return; the impact's description list.
constexpr std::uint32_t kFallerShrinkStep = 0x80220E98;
constexpr std::uint32_t kFallerSinkStep = 0x80220EA0;
constexpr std::uint32_t kRingAngleFactor = 0x80220EA8;
constexpr std::uint32_t kNearAngleFactor = 0x80220EB0;
constexpr std::uint32_t kFallerGrowStep = 0x80220EB8;
constexpr std::uint32_t kImpactList = 0x80220D50;

}  // namespace game::section33
