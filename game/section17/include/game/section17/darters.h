#pragma once
// Section 17's patrolling darters, kinds 377 and 378: sprite swimmers that patrol a figure at their
// home at speed 10 (kind 377 a square, any other kind a figure eight); when the player comes within
// 300 units one darts off at speed 20, steering toward a random heading until it is 500 units from
// home, slows and turns about, and swims home, where its patrol begins again.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_DARTERS(F, ALIAS)    \
    F(velm_s17_8023F004, 0x8023F004, 0xD8)  \
    F(velm_s17_8023F0DC, 0x8023F0DC, 0xF0)  \
    F(velm_s17_8023F1D4, 0x8023F1D4, 0x16C) \
    F(velm_s17_8023F340, 0x8023F340, 0x2E8) \
    F(velm_s17_8023F628, 0x8023F628, 0x54)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_DARTERS)

namespace game::section17 {

constexpr std::int16_t kSquareDarterKind = 377;
constexpr std::int32_t kDarting = 2;

// Overlay data: the two spawn routines' description lists and sprite scripts (the second
// routine's third part takes the script 24 bytes on), and the double that scales the steering.
constexpr std::uint32_t kOnePartDarterList = 0x802406C8;
constexpr std::uint32_t kOnePartScript = 0x8024066C;
constexpr std::uint32_t kOnePartScriptB = 0x80240678;
constexpr std::uint32_t kTwoPartDarterList = 0x802406E4;
constexpr std::uint32_t kTwoPartScript = 0x80240698;
constexpr std::uint32_t kTwoPartScriptB = 0x802406A4;
constexpr std::uint32_t kThirdPartScriptOffset = 24;
constexpr std::uint32_t kSteeringFactor = 0x80240838;

}  // namespace game::section17
