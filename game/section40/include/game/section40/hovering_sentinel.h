#pragma once
// Kind 290, the hovering sentinel: it hovers in place facing the player and bobs, now and then
// playing its second animation; a hit with hit points left dives it 300 down, holds it and climbs
// it back; a killing hit sinks it for 50 frames and destroys it with its drop.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION40_HOVERING_SENTINEL(F, ALIAS) \
    F(velm_s40_kind290_contact, 0x8022D750, 0x8C)  \
    F(velm_s40_kind290_state1, 0x8022D7DC, 0x180)  \
    F(velm_s40_kind290_state2, 0x8022D95C, 0x110)  \
    F(velm_s40_kind290_state10, 0x8022DA6C, 0xA0)  \
    F(velm_s40_kind290_behaviour, 0x8022DB0C, 0x80)

VELM_SECTION_FUNCTIONS(section40, VELM_SECTION40_HOVERING_SENTINEL)

namespace game::section40 {

constexpr std::int32_t kSentinelHover = 1;
constexpr std::int32_t kSentinelDive = 2;

}  // namespace game::section40
