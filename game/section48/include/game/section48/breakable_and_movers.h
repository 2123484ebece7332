#pragma once
// Section 48's breakable object, kind 555, made only while its area's flag is clear and setting it
// when broken; its movers, kinds 569 and 570, which travel at 20 units a frame for 35 or 20 frames
// once started; and their switches, kinds 572 and 573, whose first hit that leaves them hit points
// starts the first mover of their pair.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION48_BREAKABLE_AND_MOVERS(F, ALIAS) \
    F(velm_s48_8023DDE4, 0x8023DDE4, 0xD0)            \
    F(velm_s48_8023DF20, 0x8023DF20, 0x50)            \
    F(velm_s48_8023DF70, 0x8023DF70, 0x54)            \
    F(velm_s48_8023DFC4, 0x8023DFC4, 0xEC)            \
    F(velm_s48_8023E0C0, 0x8023E0C0, 0xB8)            \
    F(velm_s48_8023E178, 0x8023E178, 0x54)            \
    F(velm_s48_8023E328, 0x8023E328, 0xF8)            \
    F(velm_s48_8023E420, 0x8023E420, 0xF4)            \
    F(velm_s48_8023E514, 0x8023E514, 0x8)

VELM_SECTION_FUNCTIONS(section48, VELM_SECTION48_BREAKABLE_AND_MOVERS)

namespace game::section48 {

// The kinds of the two pairs.
constexpr std::int16_t kNorthMover = 569;
constexpr std::int16_t kSouthMover = 570;
constexpr std::int16_t kNorthSwitch = 572;
constexpr std::int16_t kSouthSwitch = 573;

// The breakable object's areas and the flags it sets there.
constexpr std::int16_t kFirstBreakableArea = 299;
constexpr std::int16_t kSecondBreakableArea = 300;
constexpr std::uint32_t kFirstBreakableFlag = 118;
constexpr std::uint32_t kSecondBreakableFlag = 119;

// Overlay data: the description lists of kinds 555, 569, 570, 572 and 573; the breakable object's
// sprite script; the movers' switches' scripts at rest and struck.
constexpr std::uint32_t kBreakableList = 0x8023E5E0;
constexpr std::uint32_t kNorthMoverList = 0x8023E60C;
constexpr std::uint32_t kSouthMoverList = 0x8023E620;
constexpr std::uint32_t kNorthSwitchList = 0x8023E670;
constexpr std::uint32_t kSouthSwitchList = 0x8023E694;
constexpr std::uint32_t kBreakableScript = 0x8023E5D4;
constexpr std::uint32_t kMoverSwitchScript = 0x8023E658;
constexpr std::uint32_t kMoverSwitchStruckScript = 0x8023E664;

}  // namespace game::section48
