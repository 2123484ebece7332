#pragma once
// The path a presented word takes between two ticks, judged against the game alone: the plain
// run's values of the word at the two ticks. Between them every frame lies between the two values
// (an angle: on the shorter arc from the first to the second, the way a tick turns less than half
// a circle), the frames go on in the game's direction and never back, none passes the next tick's
// value, they hold still where the game holds the word, and they do not all hold the first tick's
// value while the game moves it, unless the game held it over the tick before: a frame predicted
// from a tick that held the word cannot know that the next one starts it (counted as starting).
// A step of one ulp is no freeze: no float lies between its two values, so a frame holds the one
// or shows the other.
// Where the game's own path turns back between two ticks (the top of a throw), the frames may
// follow it there.
// Where a word has walls (a course's), no frame lies outside them.
// Where the game moves a word by one fixed step a tick and a frame carries its share of the tick
// (since the game's tick instant, as the program's clock has it), the frame shows the tick's value
// plus that share of the step: a run presented through the native session judges its first frames
// as every later one, so a clock begun after the tick shows as frames behind the step.
// Every presented run of the minigames, and the stage overlays' presented enemies, collect their
// frames here and judge them once the run is over; the expected path never comes from the
// presentation's own rules.

#include "test_support/presented_faults.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

enum class PathKind { position, angle };

struct PathWord {
    std::uint32_t address = 0;
    PathKind kind = PathKind::position;
    // The walls that keep the word within [lower, upper] at every frame.
    float lower = -std::numeric_limits<float>::infinity();
    float upper = std::numeric_limits<float>::infinity();
};

// What the judging found, counted over all words and tick pairs, each fault also a line of
// `faults.between_ticks`.
struct PathCounts {
    int intervals = 0;      // word and tick pairs judged (the game moved the word or held it)
    int moving = 0;         // of them, the pairs the game moved the word in
    int off_path = 0;       // frames outside the two ticks' values or going back
    int frozen = 0;         // pairs the game moved the word in whose frames all held the first value
    int starting = 0;       // such pairs after a pair in which the game held the word
    int outside_walls = 0;  // frames outside the word's walls
    int off_step = 0;       // frames off the fixed step at their share of the tick
};

class PresentedPaths {
public:
    explicit PresentedPaths(std::vector<PathWord> words) : words_(std::move(words)) {}

    const std::vector<PathWord>& words() const { return words_; }
    // The words' addresses, in their order.
    std::vector<std::uint32_t> addresses() const;

    // One frame after `tick`, the words' values as presented (in the words' order), and with
    // `share` the share of the tick (0..1) the frame stands at since the game's tick instant.
    void frame(std::size_t tick, const std::vector<std::uint32_t>& shown, std::optional<double> share = std::nullopt);
    // Forgets the frames after `tick` (a tick whose step the game does not spread over frames: a
    // jump home, a reset).
    void skip(std::size_t tick) { frames_.erase(tick); }
    // Forgets the frames of the word at `address` after `tick` alone.
    void skip(std::size_t tick, std::uint32_t address) { skipped_.emplace(tick, address); }
    // The game's own path of the word at `address` from `tick` to the next is not monotone: it
    // turns back at `peak` (a throw's height over the top of its arc under the game's gravity).
    // Its frames may go on to the peak and back, not beyond.
    void peak(std::size_t tick, std::uint32_t address, float peak) { peaks_[{tick, address}] = peak; }
    // The game moves the position at `address` by `step` a tick: a pair it moved the word by just
    // that step has its frames with a share judged on the step.
    void fixed_step(std::uint32_t address, float step) { fixed_steps_[address] = step; }

    // Judges every tick the frames followed whose next tick `game` holds: `game[t]` the plain
    // run's values of the words at tick t. Faults go to `faults.between_ticks`.
    PathCounts judge(const std::vector<std::vector<std::uint32_t>>& game, PresentedFaults& faults) const;

private:
    struct Frame {
        std::vector<std::uint32_t> shown;
        std::optional<double> share;
    };
    std::vector<PathWord> words_;
    std::map<std::size_t, std::vector<Frame>> frames_;
    std::map<std::pair<std::size_t, std::uint32_t>, float> peaks_;
    std::map<std::uint32_t, float> fixed_steps_;
    std::set<std::pair<std::size_t, std::uint32_t>> skipped_;
};

// The game's values of words whose objects come and go, for judging: at each tick a word's value
// while `lives[t][i]`, at the tick its object goes the value it stood at before (the game leaves it
// there for that tick), and before it lives none (NaN, no pair judged).
std::vector<std::vector<std::uint32_t>> values_while_living(const std::vector<std::vector<std::uint32_t>>& values,
                                                            const std::vector<std::vector<bool>>& lives);

}  // namespace test_support
