#pragma once
// The road's look at play in the world, shared by the legs that open the world's screens: whether
// the player stands in play with the screen cleared (the screen selector opens only then), and
// where the player is, for a leg's note of what never came; and the stick steered so that the
// player walks a way in the world.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <string>

namespace road_test {

// The world's mode of play, in which the screen selector opens (the screens are modes 1 to 3).
constexpr std::int32_t kPlayScreen = 0;

std::int32_t world_mode(GuestMemory mem);

// Play with a clear screen and the player standing.
bool ready_to_play(GuestMemory mem);

// The player's state, place, facing and moving headings, and the world's mode.
std::string place_of_the_player(GuestMemory mem);

// The way on in the image's rooms, in the world's axes: from the entry, along the talkers that
// stand ahead of it, to the exit strip.
constexpr float kWayOn[] = {0.0f, 1.0f};

// The left stick pushed `length` of the way (1 all the way) so that the player walks along the
// world direction (`dx`, `dz`): the player's update turns the stick by the world camera's yaw, and
// this undoes that turn from the yaw the camera's record holds now, so a walk steers afresh each
// step as the camera follows. (0, 0) lets the stick go.
void steer_along(GuestMemory mem, float dx, float dz, float length = 1.0f);
// The same toward the point (`x`, `z`) from where the player stands; false, with the stick let
// go, once the player stands within a step of it.
bool steer_toward(GuestMemory mem, float x, float z);

}  // namespace road_test
