#pragma once
// Kind 339, which stands leaving a trail of kind 340 behind it until the player comes within 500
// (measured flat), then weaves at speed 20 for 91 ticks, turns about in 18 and weaves back while
// the player stays within 700, its height easing toward 100 above the player's; and kind 340, its
// trail, which drifts backward out of it and vanishes after 15 ticks.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION15_WEAVING_TRAILER(F, ALIAS)    \
    F(velm_s15_kind339_spawn, 0x80222CC8, 0xC8)     \
    F(velm_s15_kind339_idle, 0x80222DF4, 0x1B0)     \
    F(velm_s15_kind339_weave, 0x80222FA4, 0x450)    \
    F(velm_s15_kind339_sink_out, 0x802233F4, 0xDC)  \
    F(velm_s15_kind339_behaviour, 0x802234D0, 0x80) \
    F(velm_s15_kind340_drift, 0x802235BC, 0x3CC)    \
    F(velm_s15_kind340_behaviour, 0x802239C0, 0x54)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_WEAVING_TRAILER)

namespace game::section15 {

enum TrailerState : std::int32_t { kTrailerIdle = 1, kTrailerWeave = 2 };

// Overlay data: kind 339's part-2 scripts while weaving and at rest, its spawn list and its
// trail's list; the doubles of its weave phase's sine factor and the share of the height closed a
// tick; and kind 340's scale unit, wave factor, pulse steps and pulse bounds.
constexpr std::uint32_t kKind339WeaveScript = 0x80223B9C;
constexpr std::uint32_t kKind339RestScript = 0x80223BA8;
constexpr std::uint32_t kKind339List = 0x80223BB4;
constexpr std::uint32_t kKind339TrailList = 0x80223BDC;
constexpr std::uint32_t kKind339WeaveFactor = 0x80223CD0;
constexpr std::uint32_t kKind339HeightShare = 0x80223CD8;
constexpr std::uint32_t kKind340ScaleUnit = 0x80223CE0;
constexpr std::uint32_t kKind340WaveFactor = 0x80223CE8;
constexpr std::uint32_t kKind340PulseShrink = 0x80223CF0;
constexpr std::uint32_t kKind340PulseFloor = 0x80223CF8;
constexpr std::uint32_t kKind340PulseGrowth = 0x80223D00;
constexpr std::uint32_t kKind340PulseTop = 0x80223D08;

}  // namespace game::section15
