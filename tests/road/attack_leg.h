#pragma once
// The road's human puts the image's part set on and fires at the kinds that answer only a shot:
// START opens the world's screen selector, the stick moves it to the part-set screen, A opens the
// screen, A the menu of the part set under the cursor and A puts it on; once the screen has handed
// back to play, B fires the part set's shot at the kinds standing ahead of the arrival. What the
// shot did, in the game's own records: which kinds it struck (their hit points fell), which it
// started (their work's started byte set) and the event flags that came on while it flew.

#include "runtime/guest_memory.h"
#include "test_support/game_image.h"

#include <string>
#include <vector>

namespace road_test {

// On the stage the player has just arrived on: the part set put on (once on the road) and the
// stage's attacked kinds fired at, the notes of both.
std::vector<std::string> attack_the_stages_kinds(GuestMemory mem, const test_support::GameImage::StageSections& stage);

}  // namespace road_test
