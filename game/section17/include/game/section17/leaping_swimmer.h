#pragma once
// Section 17's leaping swimmer, kind 300: a head and seven segments that wait hidden under the
// water at its home until the player comes within 700 units; then, from a random point on a circle
// of 400 to 700 units about its home, it leaps up at speed 50, turns over, dives with a splash and
// hides again once its tail has caught up. Kinds 304 and 303 are the effects of a leap: sprites
// that play once, the splash making one more splash at frame 36.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_LEAPING_SWIMMER(F, ALIAS) \
    F(velm_s17_8023D6D0, 0x8023D6D0, 0x1F4)      \
    F(velm_s17_8023D8C4, 0x8023D8C4, 0x12C)      \
    F(velm_s17_8023D9F0, 0x8023D9F0, 0x100)      \
    F(velm_s17_8023DAF0, 0x8023DAF0, 0x680)      \
    F(velm_s17_8023E170, 0x8023E170, 0xB0)       \
    F(velm_s17_8023E220, 0x8023E220, 0xFC)       \
    F(velm_s17_8023E32C, 0x8023E32C, 0xFC)       \
    F(velm_s17_8023E438, 0x8023E438, 0x14C)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_LEAPING_SWIMMER)

namespace game::section17 {

constexpr std::int32_t kLeaping = 2;

// Overlay data: the description lists of the head, its segments 1-6 and 7, the effect made 10
// calls before a leap and the splash; the sprite scripts of kinds 304 and 303; the double that
// turns the leap's heading into the argument of the sine and cosine.
constexpr std::uint32_t kLeaperList = 0x80240570;
constexpr std::uint32_t kLeaperSegmentList = 0x80240610;
constexpr std::uint32_t kLeaperTailList = 0x80240638;
constexpr std::uint32_t kLeapWarningList = 0x802405A0;
constexpr std::uint32_t kSplashList = 0x802405DC;
constexpr std::uint32_t kWarningScript = 0x80240594;
constexpr std::uint32_t kSplashScript = 0x802405D0;
constexpr std::uint32_t kLeapAngleFactor = 0x80240820;

}  // namespace game::section17
