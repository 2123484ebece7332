#pragma once
// Kind 334, which lies in wait, immune, until the player comes within 500, then crouches, leaps and
// dives at the player trailing kind 335 behind it, and falls back to wait when the player is beyond
// 1000; and kind 335, its trail, which spirals backward out of it and vanishes.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Kind 334's
// spawn routine is a group spawn (shared_routines.h).
#define VELM_SECTION15_LEAPING_DIVER(F, ALIAS)      \
    F(velm_s15_kind334_lurk, 0x8021FCB8, 0x230)     \
    F(velm_s15_kind334_leap, 0x8021FEE8, 0x834)     \
    F(velm_s15_kind334_sink_out, 0x8022071C, 0x2A8) \
    F(velm_s15_kind334_behaviour, 0x802209C4, 0x80) \
    F(velm_s15_kind335_trail, 0x80220AB0, 0x46C)    \
    F(velm_s15_kind335_behaviour, 0x80220F54, 0x54)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_LEAPING_DIVER)

namespace game::section15 {

enum DiverState : std::int32_t { kDiverLurk = 1, kDiverLeap = 2 };
// Kind 334's phases in its state 2.
enum DiverPhase : std::int16_t { kDiverCrouch = 0, kDiverDive = 1, kDiverFallBack = 2 };

// Overlay data: the trail's description list; the doubles of kind 334's share of the turn back a
// tick, its defeat's last scale and shrink step; and kind 335's scale unit, its speed growth, its
// part-0 shrink and its pulse's shrink step, floor and growth step.
constexpr std::uint32_t kKind334TrailList = 0x80223B0C;
constexpr std::uint32_t kKind334TurnShare = 0x80223C58;
constexpr std::uint32_t kKind334LastScale = 0x80223C60;
constexpr std::uint32_t kKind334ShrinkStep = 0x80223C68;
constexpr std::uint32_t kKind335ScaleUnit = 0x80223C70;
constexpr std::uint32_t kKind335SpeedGrowth = 0x80223C78;
constexpr std::uint32_t kKind335PartShrink = 0x80223C80;
constexpr std::uint32_t kKind335PulseShrink = 0x80223C88;
constexpr std::uint32_t kKind335PulseFloor = 0x80223C90;
constexpr std::uint32_t kKind335PulseGrowth = 0x80223C98;

}  // namespace game::section15
