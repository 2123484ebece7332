#pragma once
// Changes of area and of room: a request, a tick that tears down and blanks the screen, and after
// the blank frames a tick that sets up and runs the transition (fade or wipe). An area change
// rebuilds the stage; a room change only swaps the room, keeping the player, objects and triggers.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_AREA_CHANGES(F, ALIAS)           \
    F(velm_world_release_area, 0x801B9FDC, 0x5C)        \
    F(velm_world_area_change_clear, 0x801BA038, 0x24)   \
    /* a0 destination record, a1 transition -> v0 1. */ \
    F(velm_world_request_area_change, 0x801BA05C, 0x28) \
    /* a0 transition. */                                \
    F(velm_world_request_return_area, 0x801BA084, 0x40) \
    /* a0 area, a1 transition. */                       \
    F(velm_world_request_area_number, 0x801BA0C4, 0x30) \
    /* -> v0 1 when the change took this tick. */       \
    F(velm_world_area_change_step, 0x801BA0F4, 0x160)   \
    F(velm_world_room_switch, 0x801BA254, 0x64)         \
    F(velm_world_room_change_release, 0x801BA2B8, 0x24) \
    F(velm_world_room_change_clear, 0x801BA2DC, 0x14)   \
    /* a0 room record, a1 transition -> v0 1. */        \
    F(velm_world_request_room_change, 0x801BA2F0, 0x20) \
    F(velm_world_room_change_step, 0x801BA310, 0x11C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_AREA_CHANGES)

namespace game::section03 {

// States of both change machines.
constexpr std::int32_t kChangeIdle = 0;
constexpr std::int32_t kChangeRequested = 1;
constexpr std::int32_t kChangeLoading = 2;
constexpr std::int32_t kChangeBlankFrames = 10;

}  // namespace game::section03
