#pragma once
// The routines that the slot-C overlays of sections 6, 12 and 46 share, each one host function
// behind its address in each: the ground standing of the enemies that stand under their next
// position (section 6 at 0x8023E3AC, section 12 at 0x8023DB4C), the touch plate's contact (section
// 6 at 0x8023E7C8, section 12 at 0x8023E4D8) and the switches' sinking (section 12 at 0x8023F108,
// section 46 at 0x8023E3E0). Each section lists them in its own job tables. Both plates and the
// switches also sink and get their child alike (plate_sank, create_plate_child), and the switches
// are made and pressed alike (spawn_switch, press_switch).

#include "runtime/guest_context.h"

#include <cstdint>

// First call: the velocity cleared; every call: standing on the ground under the next position.
void velm_s6_8023E3AC(std::uint8_t* rdram, guest_context* ctx);
// The player's first touch of the plate itself (not its child): the touch sound, and state 2.
void velm_s6_8023E7C8(std::uint8_t* rdram, guest_context* ctx);
// A pressed switch sinking 20 units below its creation height, where it rests in state 1.
void velm_s12_8023F108(std::uint8_t* rdram, guest_context* ctx);

namespace game::stage_overlays {

// The touch plate's state while it sinks, and its phase once touched (work +0x34).
constexpr std::int32_t kPlateSinking = 2;
constexpr std::int16_t kPlateTouched = 1;

class StageObject;

// The plate sinking: on its first tick it starts down at 10 units a tick, pitched down, and creates
// the world's sinking effect where it stands. True on the tick it gets 20 units below its creation
// height, where it stops at rest (state 1, the next state's set-up pending).
bool plate_sank(const StageObject& k);
// Child 0 of the plate at `plate`, from the world's plate list at the plate's place and yaw.
void create_plate_child(const StageObject& k, std::uint32_t plate);

// A switch's state while it sinks.
constexpr std::int32_t kSwitchSinking = 2;
// A switch of `list` at the spawn point with its plate child; made 20 units low when its `flag`
// is set already.
void spawn_switch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t flag);
// The player's body on the switch itself (not its child) presses it while its `flag` is clear:
// the press sound, the sinking state, and the flag set for good.
void press_switch(const StageObject& k, std::uint32_t flag);

}  // namespace game::stage_overlays
