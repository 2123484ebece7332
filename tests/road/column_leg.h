#pragma once
// The road's human builds section 14's column with the column's item, where its base (kind 524)
// stands at the arrival: START opens the world's screen selector on its first entry, the item
// screen; A opens the screen with the column's item under the cursor, A that item's menu and A
// uses it. The screen closes and the use hands the base the scene: the base builds the column (a
// riser, kind 522, and pieces, kind 523) and the riser rises and ends the scene. What came, in the
// game's own records: the use's target, the column's kinds made, the riser's rise and the world
// back in play; the states the column's kinds were seen in go to the stage's table.

#include "stage_kinds_leg.h"

#include "runtime/guest_memory.h"
#include "test_support/game_image.h"

#include <string>
#include <vector>

namespace road_test {

// Whether `stage` spawns the column's base, so that the road builds its column there.
bool builds_a_column(const test_support::GameImage::StageSections& stage);

// On the stage the player has just arrived on: the column's item used on its base, the notes of
// what came; `seen` gains the states the column's kinds were seen in.
std::vector<std::string> build_the_column(GuestMemory mem, const test_support::GameImage::StageSections& stage,
                                          KindStates& seen);

}  // namespace road_test
