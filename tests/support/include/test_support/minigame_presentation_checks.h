#pragma once
// What every minigame section checks of a run presented between its ticks
// (MinigameRun::present, test_support/minigame_run.h): at each tick every watched word is the plain
// run's, between ticks each is where the tick's step puts it, the presentation made its frames and
// the recorder found no stale shadow but those a section names.

#include "test_support/minigame_run.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace test_support {

// The rate the sections present at, frames a second over the game's 20 ticks.
constexpr int kPresentedRate = 144;

// A guest word or address as a fault line writes it, "0x" and hex digits.
std::string hex_word(std::uint32_t word);

// The words a presentation found off, each a line naming the tick, the fraction of the tick for a
// frame, the word and what it held against what it should.
struct PresentedFaults {
    std::vector<std::string> at_ticks;
    std::vector<std::string> between_ticks;

    // At `tick`, each word of `words` whose value `shown` is not the plain run's `games`.
    void compare_tick(std::size_t tick, const std::vector<std::uint32_t>& words,
                      const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& games);
    // At `fraction` of the tick after `tick`, `word` showing `shown` where `expected` belongs.
    void compare_frame(std::size_t tick, double fraction, std::uint32_t word, std::uint32_t shown,
                       std::uint32_t expected);
    // At `fraction` of the tick after `tick`, `word` off as `what` says.
    void frame_fault(std::size_t tick, double fraction, std::uint32_t word, const std::string& what);
};

// A presentation of `ticks` ticks at kPresentedRate: 7 frames or more between two ticks, and every
// stale shadow the recorder found one of `allowed_stale`.
void expect_presented(const MinigamePresentation& presentation, int ticks,
                      const std::set<std::string>& allowed_stale = {});
// No word off at a tick or between ticks (the first of each named).
void expect_no_faults(const PresentedFaults& faults);

}  // namespace test_support
