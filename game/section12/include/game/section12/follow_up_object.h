#pragma once
// Section 12's follow-up object, kind 583, made from a description list in a trigger's scene: it
// swells and squashes in two phases, puts a pickup at its feet, waits 45 ticks, shrinks its model
// away, and ends the trigger's wait as it goes.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_FOLLOW_UP_OBJECT(F, ALIAS) F(velm_s12_8023F6AC, 0x8023F6AC, 0x344)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_FOLLOW_UP_OBJECT)

namespace game::section12 {

// Overlay data: the doubles of its phases: the swell's angle factor and height, the squash's angle
// factor, the shrink's step and the scale it ends at.
constexpr std::uint32_t kSwellAngleFactor = 0x8023FBC0;
constexpr std::uint32_t kSwellHeight = 0x8023FBC8;
constexpr std::uint32_t kSquashAngleFactor = 0x8023FBD0;
constexpr std::uint32_t kShrinkStep = 0x8023FBD8;
constexpr std::uint32_t kShrinkEnd = 0x8023FBE0;

}  // namespace game::section12
