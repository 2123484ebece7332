#pragma once
// What the world does around a stage run's tick (stage_run.h) for the kinds that wait for it: the
// world's motion factors, the player's use of an item (the item screen's check and begin, then the use's run
// routine each tick, which hands its stage object a scene in a frozen world) and the world
// message's window, which the player closes and the world's poll then sees closed.

#include "game/section00/addresses.h"
#include "game/section01/message_window.h"
#include "game/section03/object_motion.h"
#include "game/section03/world_module.h"
#include "item_use_road.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <initializer_list>

namespace stage_overlay_test {

// The world's degree to radian factors of its velocity routines, so that an object that sinks,
// rises or slides moves.
inline void let_objects_move(GuestMemory mem) {
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    for (const std::uint32_t factor : {game::section03::kHeadingVelocityRadians, game::section03::kPitchVelocityRadians,
                                       game::section03::kHeadingPitchVelocityRadians}) {
        mem.set_f64(factor, kRadiansPerDegree);
    }
}

// Section 0's divisor that turns the arc tangent's radians into degrees, so that an object can
// measure its angle and pitch to the player.
inline void let_angles_be_measured(GuestMemory mem) {
    mem.set_f64(game::section00::kRadiansToDegreesDivisor, 3.141592653589793);
}

// What the world's main update does each tick before the objects: the item in use runs, and a
// pending world message whose window has closed ends.
inline void world_update_step(std::uint8_t* rdram, guest_context* ctx) {
    run_item_use(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_world_message_poll);
}

// The player reads the open message to its end and closes its window.
inline void close_message_window(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_close);
}

}  // namespace stage_overlay_test
