#pragma once
// The stick a player pushes to walk the world's player along a direction of the world: the player's
// update turns the stick by the world camera's yaw into world axes, and this undoes that turn from
// the yaw the camera's record holds now. A walk asks afresh each step, as the camera follows.

#include "runtime/guest_memory.h"

namespace test_support {

// A unit stick direction, up positive (the console's stick y).
struct StickDirection {
    double x = 0.0;
    double y = 0.0;
};

// The stick direction that walks the player along (`dx`, `dz`); at rest for (0, 0).
StickDirection stick_along(GuestMemory mem, float dx, float dz);

}  // namespace test_support
