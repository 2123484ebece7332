#pragma once
// Section 48's bobbing objects, which move up and down on a sine of a phase angle about a fixed
// absolute height: kinds 551 and 571 from their first frame, kind 550 once event flag 117 is set,
// kinds 553 and 554 resting 20 frames at the top of each pass; and kind 552, the switch whose first
// hit that leaves it hit points sets flag 117.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION48_BOBBING_OBJECTS(F, ALIAS) \
    F(velm_s48_8023D6D0, 0x8023D6D0, 0x80)       \
    F(velm_s48_8023D758, 0x8023D758, 0x30)       \
    F(velm_s48_8023D788, 0x8023D788, 0xD4)       \
    F(velm_s48_8023D85C, 0x8023D85C, 0x54)       \
    F(velm_s48_8023D8B0, 0x8023D8B0, 0x80)       \
    F(velm_s48_8023D938, 0x8023D938, 0xD4)       \
    F(velm_s48_8023DA0C, 0x8023DA0C, 0x108)      \
    F(velm_s48_8023DB14, 0x8023DB14, 0xA8)       \
    F(velm_s48_8023DBBC, 0x8023DBBC, 0x8)        \
    F(velm_s48_8023DBC4, 0x8023DBC4, 0x80)       \
    F(velm_s48_8023DC44, 0x8023DC44, 0x80)       \
    F(velm_s48_8023DCCC, 0x8023DCCC, 0x118)      \
    F(velm_s48_8023E1CC, 0x8023E1CC, 0x80)       \
    F(velm_s48_8023E254, 0x8023E254, 0xD4)

VELM_SECTION_FUNCTIONS(section48, VELM_SECTION48_BOBBING_OBJECTS)

namespace game::section48 {

// The flag the switch sets and kind 550 waits for.
constexpr std::uint32_t kBobbingFlag = 117;

// Overlay data: the description lists of kinds 550, 551, 552, 553, 554 and 571; the switch's
// sprite scripts at rest and struck; each bobbing kind's factor from its phase to the sine's
// argument.
constexpr std::uint32_t kFlagBobberList = 0x8023E520;
constexpr std::uint32_t kBobberList = 0x8023E534;
constexpr std::uint32_t kFlagSwitchList = 0x8023E570;
constexpr std::uint32_t kRestingBobberList = 0x8023E594;
constexpr std::uint32_t kSecondRestingBobberList = 0x8023E5A8;
constexpr std::uint32_t kDeepBobberList = 0x8023E634;
constexpr std::uint32_t kFlagSwitchScript = 0x8023E558;
constexpr std::uint32_t kFlagSwitchStruckScript = 0x8023E564;
constexpr std::uint32_t kFlagBobberFactor = 0x8023E6C0;
constexpr std::uint32_t kBobberFactor = 0x8023E6C8;
constexpr std::uint32_t kRestingBobberFactor = 0x8023E6D0;
constexpr std::uint32_t kDeepBobberFactor = 0x8023E6D8;

}  // namespace game::section48
