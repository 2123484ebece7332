#pragma once
// The squared distance from the view point within which the world draws a record: the game's limit
// scaled by the draw-distance multiplier, and nothing at all in a frame whose display-list storage
// is short.

#include "runtime/native_hooks/world_module.h"

namespace game::section03 {

inline float draw_distance_limit(float squared_limit) {
    return velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(squared_limit) : -1.0f;
}

}  // namespace game::section03
