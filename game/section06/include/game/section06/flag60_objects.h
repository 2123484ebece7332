#pragma once
// Section 6's objects of event flag 60: kind 574, a still object; kind 575, a target whose first
// shot that leaves it hit points sets the flag and finishes it; and kind 576, which, created while
// the flag is set, swings up and down above its creation height with an amplitude proportional to
// its distance below height 775.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_FLAG60_OBJECTS(F, ALIAS)                \
    F(velm_s6_8023F18C, 0x8023F18C, 0x80)                      \
    F(velm_s6_8023F214, 0x8023F214, 0x8)                       \
    F(velm_s6_8023F21C, 0x8023F21C, 0x108)                     \
    /* The target's contact: a shot that leaves hit points. */ \
    F(velm_s6_8023F324, 0x8023F324, 0xAC)                      \
    F(velm_s6_8023F3D0, 0x8023F3D0, 0x8)                       \
    F(velm_s6_8023F3D8, 0x8023F3D8, 0xA8)                      \
    F(velm_s6_8023F490, 0x8023F490, 0x10C)                     \
    F(velm_s6_8023F59C, 0x8023F59C, 0x54)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_FLAG60_OBJECTS)

namespace game::section06 {

constexpr std::uint32_t kTargetFlag = 60;
constexpr std::int32_t kSwinging = 2;

// Overlay data: the description lists of kinds 574, 575 and 576, the target's sprite scripts
// before and after it is finished, and kind 576's amplitude and angle factors.
constexpr std::uint32_t kKind574List = 0x8023F980;
constexpr std::uint32_t kKind575List = 0x8023F9BC;
constexpr std::uint32_t kKind576List = 0x8023F9E0;
constexpr std::uint32_t kTargetScript = 0x8023F9A4;
constexpr std::uint32_t kTargetFinishedScript = 0x8023F9B0;
constexpr std::uint32_t kSwingAmplitudeFactor = 0x8023FF20;
constexpr std::uint32_t kSwingAngleFactor = 0x8023FF28;

}  // namespace game::section06
