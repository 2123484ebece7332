#pragma once
// What the world does around a stage run's tick (stage_run.h) for the kinds that wait for it: the
// world's motion factors, the player's use of an item (the item screen's check and begin, then the use's run
// routine each tick, which hands its stage object a scene in a frozen world) and the world
// message's window, which the player closes and the world's poll then sees closed.

#include "item_use_road.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

namespace stage_overlay_test {

// The world's degree to radian factors of its velocity routines, so that an object that sinks,
// rises or slides moves.
void let_objects_move(GuestMemory mem);

// Section 0's divisor that turns the arc tangent's radians into degrees, so that an object can
// measure its angle and pitch to the player.
void let_angles_be_measured(GuestMemory mem);

// What the world's main update does each tick before the objects: the item in use runs, and a
// pending world message whose window has closed ends.
void world_update_step(std::uint8_t* rdram, guest_context* ctx);

// The player reads the open message to its end and closes its window.
void close_message_window(std::uint8_t* rdram, guest_context* ctx);

}  // namespace stage_overlay_test
