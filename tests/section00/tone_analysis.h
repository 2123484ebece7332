#pragma once
// Measurements of a mono sample stream for the end-to-end sound tests, independent of the code that
// made the samples: the frequency of the strongest component (a Goertzel scan) and the level of
// consecutive windows (root mean square).

#include <cstdint>
#include <span>
#include <vector>

namespace section00_test {

// The frequency between `low` and `high` Hz, in steps of `step` Hz, whose Goertzel power over
// `samples` (taken at `rate` Hz) is largest.
double strongest_frequency(std::span<const double> samples, double rate, double low, double high, double step);

// The root mean square of each whole window of `window` samples, in order.
std::vector<double> window_levels(std::span<const double> samples, std::size_t window);

}  // namespace section00_test
