#pragma once
// The player's use of an item in a stage run, on the world's own item-use routines: the item
// screen asks the kind's check whether it can be used here and now and begins the use, and the
// world's main update runs the use once a tick before the objects. The uses that hand a stage
// object its scene find the object near the player, freeze the world and wait for the object's end
// of the scene; the freeze and its end enter the player's held and free states, which need the
// player's records.

#include "runtime/guest_context.h"

#include <cstdint>

namespace stage_overlay_test {

// No item is in use, as the stage set-up leaves it.
void reset_item_use(std::uint8_t* rdram, guest_context* ctx);

// The player at `object` given what its states reach: its parameters, party pair, character 0
// and the work block at `work`, and a model at rest; and no item in use, as the stage set-up
// leaves it.
void prepare_item_uses(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t work);

// The item screen's choice of item `kind`: true when its check allowed it and the use has begun.
bool use_item(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind);

// The use of item 1, a heal that stops the world and holds it still until the health is full, with
// the current character at 1 of 100: true when it has begun. The world stops on its first run.
bool begin_a_long_heal(std::uint8_t* rdram, guest_context* ctx);

// The world's main update's step of the item in use (none: nothing happens).
void run_item_use(std::uint8_t* rdram, guest_context* ctx);

}  // namespace stage_overlay_test
