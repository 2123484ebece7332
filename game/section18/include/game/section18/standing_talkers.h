#pragma once
// Section 18's standing talkers of kinds 29 and 30: their spawn mode and flag 126 decide whether
// they come and in which look; examined, they talk (their message chosen by flag 35 and their
// spawn's number) through the conversation that turns them back in five frames.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION18_STANDING_TALKERS(F, ALIAS) \
    F(velm_s18_8022D6D0, 0x8022D6D0, 388)         \
    F(velm_s18_8022D854, 0x8022D854, 388)         \
    F(velm_s18_8022D9D8, 0x8022D9D8, 308)         \
    F(velm_s18_8022DB4C, 0x8022DB4C, 732)         \
    F(velm_s18_8022DE28, 0x8022DE28, 84)

VELM_SECTION_FUNCTIONS(section18, VELM_SECTION18_STANDING_TALKERS)

namespace game::section18 {

// Overlay data: kind 29's list, the two looks' idle and talking sprite scripts (variant 0 first),
// the double its turn back scales by, and its message before flag 35.
constexpr std::uint32_t kKind29List = 0x80232D00;
constexpr std::uint32_t kStandingIdleSprites = 0x80232CD0;
constexpr std::uint32_t kStandingTalkSprites = 0x80232CE8;
constexpr std::uint32_t kStandingTurnBackFactor = 0x802338D8;
constexpr std::uint32_t kBeforeFlagMessage = 0x80232C90;

// Kind 30's list.
constexpr std::uint32_t kKind30List = 0x80232D2C;
}  // namespace game::section18
