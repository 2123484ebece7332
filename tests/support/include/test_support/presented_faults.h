#pragma once
// The faults a presented run's checks find, each a line that names the tick, the frame or the
// fraction of the tick, the word and what it held against what it should: at the ticks and between
// them. The minigames' presentations and the stage overlays' presented enemies both report here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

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

// No word off at a tick or between ticks (the first of each named).
void expect_no_faults(const PresentedFaults& faults);

}  // namespace test_support
