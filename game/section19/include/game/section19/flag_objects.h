#pragma once
// Section 19's objects tied to event flags 65 and 66: the target, kind 505, which a spinning shot
// makes set its flag; kind 506, shown once both flags are set; kind 565, which turns about z at
// its spawn point's rate when both were set at its creation; and kind 566, which rises 24 ticks,
// rests 25, sinks 24 and rests 25, over and over.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION19_FLAG_OBJECTS(F, ALIAS) \
    F(velm_s19_8023D6D0, 0x8023D6D0, 0xE0)    \
    F(velm_s19_8023D7B0, 0x8023D7B0, 0x90)    \
    F(velm_s19_8023D840, 0x8023D840, 0x8)     \
    F(velm_s19_8023D848, 0x8023D848, 0x94)    \
    F(velm_s19_8023D8E4, 0x8023D8E4, 0x68)    \
    F(velm_s19_8023DD2C, 0x8023DD2C, 0xC0)    \
    F(velm_s19_8023DDF4, 0x8023DDF4, 0x48)    \
    F(velm_s19_8023DE3C, 0x8023DE3C, 0x80)    \
    F(velm_s19_8023DEC4, 0x8023DEC4, 0xC8)

VELM_SECTION_FUNCTIONS(section19, VELM_SECTION19_FLAG_OBJECTS)

namespace game::section19 {

// Overlay data: the description lists of kinds 505, 506, 565 and 566.
constexpr std::uint32_t kTargetList = 0x8023ECC0;
constexpr std::uint32_t kHiddenObjectList = 0x8023ECDC;
constexpr std::uint32_t kTurningObjectList = 0x8023ED18;
constexpr std::uint32_t kBobbingObjectList = 0x8023ED28;

// The target's sound and the contact type of the shot that sets its flag.
constexpr std::uint32_t kTargetSound = 224;
constexpr std::int16_t kTargetShot = 6;

}  // namespace game::section19
