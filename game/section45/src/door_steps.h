#pragma once
// What both families of section 45's doors share: the test of the player's distance, the door's
// sound and the behaviour that offers the tick to the native layer and runs the state's routine.

#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section45 {

// Work +0x44: 1 while the door stands open, 0 while it is closed.
constexpr std::uint32_t kDoorOpenFlag = 8;

// True when the player, taken 60 units above its feet, is nearer than `reach` to the object at
// `record`.
bool player_near(const game::stage_overlays::StageObject& k, std::uint32_t record, float reach);
// Sound 252 in sound slot 0, started even while it still plays: on the tick a door starts to move.
void play_door_sound(const game::stage_overlays::StageObject& k);

// The state routines of one door kind.
struct DoorStates {
    guest_func idle;
    guest_func opening;
    guest_func closing;
};

// A door's behaviour at `address`: offered to the native layer, then its state's routine; other
// states do nothing.
void run_door(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, guest_func routine,
              const DoorStates& states);

}  // namespace game::section45
