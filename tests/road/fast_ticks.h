#pragma once
// Game ticks as fast as the machine runs them: once asked for, the VI Thread's retraces come as
// soon as the game has taken the last step's worth of them, not at the console's 60 a second. The
// game still counts its own ticks, so a leg that waits out minutes of the game's time takes the
// seconds the machine needs for them. Presses want the console's pace: the shell reads the pad on
// its own pass of the main thread, which fast ticks outrun (road_pad.h). Sound wants it too, or the
// program off (VELM_NO_AUDIO): the game makes its sound as fast as its ticks, faster than a device
// plays it.

#include "runtime/guest_memory.h"

namespace road_test {

// From now on the retraces come as fast as the game takes them.
void run_ticks_fast(GuestMemory mem);
// Back to the console's 60 retraces a second: a picture the road reads off the window stays up
// for the game's own time, which fast ticks would run past before the window shows it.
void run_ticks_at_the_consoles_pace();
// No retraces until the pace is set again: the game stands on the frame it has shown, so the
// window can be read at leisure on a machine of any speed, where at the console's pace a slow one
// could still be drawing the frames before when the game has moved on.
void hold_ticks();
// From hold_ticks: lets the game run `count` of its update passes, one at a time at the console's
// pace, and holds it on the frame after each; whether they ran (not, when the game stood still). A leg that must see
// every pass (a heading turning through a narrow window, an aim that must fall on its target)
// plays pass by pass, whatever the machine's load does to its own thread and the game's.
bool run_steps(GuestMemory mem, std::uint64_t count);

}  // namespace road_test
