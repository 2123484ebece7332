#include "test_support/presented_paths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>

namespace test_support {

namespace {

// Where a frame stands on the way from the first tick's value: a position's difference, an
// angle's difference taken the shorter way round.
double along(const PathWord& word, double from, double value) {
    return word.kind == PathKind::angle ? std::remainder(value - from, 360.0) : value - from;
}

// True where no float lies between the two words' values: a step of one ulp.
bool adjacent(std::uint32_t first, std::uint32_t second) {
    const float a = std::bit_cast<float>(first);
    const float b = std::bit_cast<float>(second);
    return std::nextafter(a, b) == b;
}

std::string number(double value) {
    std::ostringstream text;
    text.precision(9);
    text << value;
    return text.str();
}

}  // namespace

std::vector<std::uint32_t> PresentedPaths::addresses() const {
    std::vector<std::uint32_t> addresses;
    for (const PathWord& word : words_) {
        addresses.push_back(word.address);
    }
    return addresses;
}

void PresentedPaths::frame(std::size_t tick, const std::vector<std::uint32_t>& shown, std::optional<double> share) {
    frames_[tick].push_back({shown, share});
}

PathCounts PresentedPaths::judge(const std::vector<std::vector<std::uint32_t>>& game, PresentedFaults& faults) const {
    PathCounts counts;
    for (const auto& tick_frames : frames_) {
        const std::size_t tick = tick_frames.first;
        const auto& frames = tick_frames.second;
        if (tick + 1 >= game.size() || frames.empty()) {
            continue;
        }
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const PathWord& word = words_[i];
            const double a = std::bit_cast<float>(game[tick][i]);
            const double b = std::bit_cast<float>(game[tick + 1][i]);
            if (!std::isfinite(a) || !std::isfinite(b) || skipped_.contains({tick, word.address})) {
                continue;
            }
            const double step = along(word, a, b);
            const auto turning = peaks_.find({tick, word.address});
            const bool monotone = turning == peaks_.end();
            const double turn = monotone ? 0.0 : along(word, a, turning->second);
            const double low = std::min({0.0, step, turn});
            const double high = std::max({0.0, step, turn});
            ++counts.intervals;
            counts.moving += step != 0.0 ? 1 : 0;
            // The game moved the word by its fixed step: the frames' shares place them on it.
            const auto fixed = fixed_steps_.find(word.address);
            const bool on_fixed_step =
                word.kind == PathKind::position && fixed != fixed_steps_.end() &&
                std::bit_cast<std::uint32_t>(static_cast<float>(a) + fixed->second) == game[tick + 1][i];
            double last = 0.0;
            bool held = true;
            for (std::size_t f = 0; f < frames.size(); ++f) {
                const float shown = std::bit_cast<float>(frames[f].shown[i]);
                const auto fault = [&](const std::string& what) {
                    faults.between_ticks.push_back("tick " + std::to_string(tick) + " frame " + std::to_string(f) +
                                                   " word " + hex_word(word.address) + ": " + number(shown) + " " +
                                                   what + " (the game's " + number(a) + " to " + number(b) + ")");
                };
                if (on_fixed_step && frames[f].share) {
                    const double share = *frames[f].share;
                    const float on_step =
                        static_cast<float>(a) + static_cast<float>(static_cast<double>(fixed->second) * share);
                    if (std::bit_cast<std::uint32_t>(shown) != std::bit_cast<std::uint32_t>(on_step)) {
                        ++counts.off_step;
                        fault("off the tick's step at share " + number(share) + ", where " + number(on_step) + " lies");
                    }
                }
                if (shown < word.lower || shown > word.upper) {
                    ++counts.outside_walls;
                    fault("outside the walls " + number(word.lower) + ".." + number(word.upper));
                }
                const double at = std::isfinite(shown) ? along(word, a, shown) : std::nan("");
                if (!(at >= low && at <= high)) {
                    ++counts.off_path;
                    fault("not between the ticks");
                } else if (monotone && ((step > 0.0 && at < last) || (step < 0.0 && at > last))) {
                    ++counts.off_path;
                    fault("going back");
                }
                last = std::isfinite(at) ? at : last;
                held = held && at == 0.0;
            }
            const bool starts = tick > 0 && game[tick - 1][i] == game[tick][i];
            if (step != 0.0 && held && adjacent(game[tick][i], game[tick + 1][i])) {
                // No float lies between the two values: a frame shows the one or the other.
                continue;
            }
            if (step != 0.0 && held && starts) {
                ++counts.starting;
            } else if (step != 0.0 && held) {
                ++counts.frozen;
                faults.between_ticks.push_back("tick " + std::to_string(tick) + " word " + hex_word(word.address) +
                                               ": held at " + number(a) + " while the game moves it to " + number(b));
            }
        }
    }
    return counts;
}

std::vector<std::vector<std::uint32_t>> values_while_living(const std::vector<std::vector<std::uint32_t>>& values,
                                                            const std::vector<std::vector<bool>>& lives) {
    const auto none = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    std::vector<std::vector<std::uint32_t>> living;
    for (std::size_t tick = 0; tick < values.size(); ++tick) {
        std::vector<std::uint32_t>& row = living.emplace_back();
        for (std::size_t i = 0; i < values[tick].size(); ++i) {
            if (lives[tick][i]) {
                row.push_back(values[tick][i]);
            } else if (tick > 0 && lives[tick - 1][i]) {
                row.push_back(values[tick - 1][i]);
            } else {
                row.push_back(none);
            }
        }
    }
    return living;
}

}  // namespace test_support
