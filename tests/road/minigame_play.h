#pragma once
// What the road's humans share in the minigames they play through: the places of the game's
// objects on the ground as a player sees them, their distances and the heading from one to another
// as the game measures a heading (degrees, 0 toward +z, 90 toward +x); and the pace of their play,
// each press at the console's pace, for the shell's own pass of the pad to see both its edges
// (road_pad.h), and the play between the presses as fast as the machine runs it (fast_ticks.h).

#include "runtime/guest_memory.h"

#include <cstdint>
#include <functional>

namespace road_test {

struct GroundPlace {
    float x;
    float z;
};

// Where the object of record `slot` stands on the ground.
GroundPlace ground_place(GuestMemory mem, std::uint32_t slot);
float distance(GroundPlace from, GroundPlace to);
float heading(GroundPlace from, GroundPlace to);
// How far apart two headings are, 0 to 180 degrees.
float heading_gap(float a, float b);

// `press` (a press_until or the like) run at the console's pace, then the ticks fast again; what
// `press` answered.
bool at_the_consoles_pace(GuestMemory mem, const std::function<bool()>& press);

}  // namespace road_test
