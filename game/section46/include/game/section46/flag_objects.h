#pragma once
// Section 46's scenery (kinds 521 and 545, section 9's code with a list of its own) and the objects
// event flag 109 governs: the hopper, kind 541, shown while the flag is set and hopping in place;
// kind 549, shown and open to shots only while it is set; and the movers, kind 548, hidden while it
// is set, one of which, touched, slides every mover that has a target point onto it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION46_FLAG_OBJECTS(F, ALIAS) \
    F(velm_s46_8023D6D0, 0x8023D6D0, 0x80)    \
    F(velm_s46_8023D768, 0x8023D768, 0x54)    \
    F(velm_s46_8023D7BC, 0x8023D7BC, 0x80)    \
    F(velm_s46_8023D844, 0x8023D844, 0x174)   \
    F(velm_s46_8023D9B8, 0x8023D9B8, 0xC0)    \
    F(velm_s46_8023DA78, 0x8023DA78, 0x104)   \
    F(velm_s46_8023DB7C, 0x8023DB7C, 0x80)    \
    F(velm_s46_8023DBFC, 0x8023DBFC, 0x118)   \
    F(velm_s46_8023DD14, 0x8023DD14, 0x84)    \
    F(velm_s46_8023DD98, 0x8023DD98, 0x80)    \
    F(velm_s46_8023DE18, 0x8023DE18, 0x80)    \
    F(velm_s46_8023DEA0, 0x8023DEA0, 0xC4)

VELM_SECTION_FUNCTIONS(section46, VELM_SECTION46_FLAG_OBJECTS)

namespace game::section46 {

// The movers' states: shown and waiting, sliding to the target, hidden.
constexpr std::int32_t kMoverWaiting = 1;
constexpr std::int32_t kMoverSliding = 2;
constexpr std::int32_t kMoverHidden = 3;
constexpr std::int16_t kMoverKind = 548;

// Overlay data: the description lists of the scenery, the hopper, the movers and kind 549.
constexpr std::uint32_t kSceneryList = 0x8023E800;
constexpr std::uint32_t kHopperList = 0x8023E814;
constexpr std::uint32_t kMoverList = 0x8023E828;
constexpr std::uint32_t kShownObjectList = 0x8023E83C;

// The mover's slide: its speed and its sound.
constexpr float kMoverSpeed = 20.0f;
constexpr std::uint32_t kMoverSound = 236;

}  // namespace game::section46
