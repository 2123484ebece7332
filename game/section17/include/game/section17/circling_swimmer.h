#pragma once
// Section 17's circling swimmer, kind 305: a head and seven segments swimming a closed loop about
// its home at speed 30, straight runs along headings 0 and 180 with a wiggle, joined by turns of 7
// degrees a call, its pitch rocking 20 degrees either way; defeated, the head and its segments
// jump off in random headings and go.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_CIRCLING_SWIMMER(F, ALIAS) \
    F(velm_s17_8023E584, 0x8023E584, 0x1E0)       \
    F(velm_s17_8023E764, 0x8023E764, 0x12C)       \
    F(velm_s17_8023E890, 0x8023E890, 0x378)       \
    F(velm_s17_8023EC08, 0x8023EC08, 0xF0)        \
    F(velm_s17_8023ECF8, 0x8023ECF8, 0x54)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_CIRCLING_SWIMMER)

namespace game::section17 {

// Overlay data: the description lists of the head and its segments 1-6 and 7; the doubles that
// turn the wiggle's and the pitch's phases into the sine's argument.
constexpr std::uint32_t kCirclerList = 0x802405FC;
constexpr std::uint32_t kCirclerSegmentList = 0x80240624;
constexpr std::uint32_t kCirclerTailList = 0x8024064C;
constexpr std::uint32_t kWiggleAngleFactor = 0x80240828;
constexpr std::uint32_t kRockAngleFactor = 0x80240830;

}  // namespace game::section17
