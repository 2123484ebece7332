#pragma once
// Section 45's animated doors, kinds 502, 503, 504 and 510: a door opens for a player within 400
// units by playing its opening animation, after which it is hidden with resource index 1, and
// comes back with its closing animation once the player is beyond 600 (kind 502) or 500 units (the
// others). Kind 504 opens only while event flag 43 is set. The kinds differ in their description
// lists and their state-1 routines; their state-2 and state-3 routines are one piece of code at
// four addresses each.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION45_ANIMATED_DOORS(F, ALIAS) \
    F(velm_s45_8023DA80, 0x8023DA80, 0x118)     \
    F(velm_s45_8023DBA0, 0x8023DBA0, 0x108)     \
    F(velm_s45_8023DCA8, 0x8023DCA8, 0x5C)      \
    F(velm_s45_8023DD04, 0x8023DD04, 0x48)      \
    F(velm_s45_8023DD4C, 0x8023DD4C, 0x80)      \
    F(velm_s45_8023DDCC, 0x8023DDCC, 0x118)     \
    F(velm_s45_8023DEEC, 0x8023DEEC, 0x108)     \
    ALIAS(velm_s45_8023DCA8, 0x8023DFF4, 0x5C)  \
    ALIAS(velm_s45_8023DD04, 0x8023E050, 0x48)  \
    F(velm_s45_8023E098, 0x8023E098, 0x80)      \
    F(velm_s45_8023E118, 0x8023E118, 0x118)     \
    F(velm_s45_8023E238, 0x8023E238, 0x118)     \
    ALIAS(velm_s45_8023DCA8, 0x8023E350, 0x5C)  \
    ALIAS(velm_s45_8023DD04, 0x8023E3AC, 0x48)  \
    F(velm_s45_8023E3F4, 0x8023E3F4, 0x80)      \
    F(velm_s45_8023EBD4, 0x8023EBD4, 0x118)     \
    ALIAS(velm_s45_8023DEEC, 0x8023ECF4, 0x108) \
    ALIAS(velm_s45_8023DCA8, 0x8023EDFC, 0x5C)  \
    ALIAS(velm_s45_8023DD04, 0x8023EE58, 0x48)  \
    F(velm_s45_8023EEA0, 0x8023EEA0, 0x80)

VELM_SECTION_FUNCTIONS(section45, VELM_SECTION45_ANIMATED_DOORS)

namespace game::section45 {

// Overlay data: the description lists of kinds 502, 503, 504 and 510.
constexpr std::uint32_t kAnimatedDoorList = 0x8023EF34;
constexpr std::uint32_t kSecondAnimatedDoorList = 0x8023EF54;
constexpr std::uint32_t kFlagDoorList = 0x8023EF74;
constexpr std::uint32_t kFourthAnimatedDoorList = 0x8023EFBC;

// Kind 502 closes once the player is 600 units away, the others at 500; kind 504 opens only while
// this flag is set.
constexpr float kAnimatedDoorCloseReach = 600.0f;
constexpr float kNearDoorCloseReach = 500.0f;
constexpr std::uint32_t kFlagDoorFlag = 43;

// Part 0's animations: the opening and the closing.
constexpr std::uint32_t kOpeningAnimation = 0;
constexpr std::uint32_t kClosingAnimation = 1;

}  // namespace game::section45
