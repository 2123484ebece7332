#pragma once
// Kind 389, the third creature of the chain: it rises, circles its home point with its height on a
// sine of the circle, and rests, again and again; at the eighth reaction it transforms into kind
// 390 and sets the stage progress to 3. Created by kind 388's transformation, it flies away.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_FLYING_CREATURE(F, ALIAS)      \
    F(velm_s7_kind389_spawn, 0x802219E8, 0x190)       \
    F(velm_s7_kind389_contact, 0x80221B78, 0x90)      \
    F(velm_s7_kind389_fly_away, 0x80221C08, 0x1D4)    \
    F(velm_s7_kind389_flight_loop, 0x80221DDC, 0x360) \
    F(velm_s7_kind389_rest, 0x8022213C, 0xA4)         \
    F(velm_s7_kind389_talk, 0x802221E0, 0x184)        \
    F(velm_s7_kind389_reaction, 0x80222364, 0x2A4)    \
    F(velm_s7_kind389_behaviour, 0x80222608, 0x114)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_FLYING_CREATURE)

namespace game::section07 {

enum FlierState : std::int32_t {
    kFlierFlyAway = 1,
    kFlierLoop = 2,
    kFlierRest = 3,
    kFlierTalk = 4,
    kFlierReaction = 100,
};

// Overlay data: kind 390's list, the talk's message, the alternate and blink scripts of part 2,
// kind 390's first script, and the doubles of the spawn's placement, the rise's speed growth, the
// shrink step, the rise's and the circle's sine factors and the height wave's U and V.
constexpr std::uint32_t kKind390List = 0x802245A0;
constexpr std::uint32_t kKind389Message = 0x802244E4;
constexpr std::uint32_t kKind389AlternateScript = 0x80224510;
constexpr std::uint32_t kKind389BlinkScript = 0x8022451C;
constexpr std::uint32_t kKind390Script = 0x8022457C;
constexpr std::uint32_t kKind389SpawnFactor = 0x80224738;
constexpr std::uint32_t kKind389RiseGrowth = 0x80224740;
constexpr std::uint32_t kKind389Shrink = 0x80224748;
constexpr std::uint32_t kKind389RiseFactor = 0x80224750;
constexpr std::uint32_t kKind389CircleFactor = 0x80224758;
constexpr std::uint32_t kKind389WaveU = 0x80224760;
constexpr std::uint32_t kKind389WaveV = 0x80224768;

}  // namespace game::section07
