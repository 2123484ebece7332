#pragma once
// What every minigame section checks of a run presented between its ticks
// (MinigameRun::present, test_support/minigame_run.h): at each tick every watched word is the plain
// run's, between ticks each is where the tick's step puts it, the presentation made its frames and
// the recorder found no stale shadow but those a section names.

#include "test_support/minigame_run.h"
#include "test_support/presented_faults.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace test_support {

// The rate the sections present at, frames a second over the game's 20 ticks.
constexpr int kPresentedRate = 144;

// A presentation of `ticks` ticks at kPresentedRate: 7 frames or more between two ticks, and every
// stale shadow the recorder found one of `allowed_stale`.
void expect_presented(const MinigamePresentation& presentation, int ticks,
                      const std::set<std::string>& allowed_stale = {});
}  // namespace test_support
