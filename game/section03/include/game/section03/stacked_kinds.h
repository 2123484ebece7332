#pragma once
// The wandering body of kind 132 and the kind-133 parts it stacks above itself: the body picks a
// random heading, bounces off obstacles, turns away from contacts, grows its second part after 60
// ticks and drops an object 200 units ahead after 120; the parts ride 150 or 300 units above it.
// Body and parts die alike: they stop, shrink and vanish.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_STACKED_KINDS(F, ALIAS) \
    F(velm_kind133_contact, 0x801E96C0, 0x58)  \
    F(velm_kind133_follow, 0x801E9718, 0xE4)   \
    F(velm_kind133_dying, 0x801E97FC, 0xE4)    \
    F(velm_kind133_update, 0x801E98E0, 0x54)   \
    F(velm_kind132_spawn, 0x801E9934, 0x80)    \
    F(velm_kind132_contact, 0x801E99B4, 0x11C) \
    F(velm_kind132_walk, 0x801E9AD0, 0x2D0)    \
    F(velm_kind132_dying, 0x801E9DA0, 0x12C)   \
    F(velm_kind132_update, 0x801E9ECC, 0x54)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_STACKED_KINDS)

namespace game::section03 {

// A part stopped where it is: the last hit reached it while it had no owner.
constexpr std::int32_t kPartStopped = 2;

}  // namespace game::section03
