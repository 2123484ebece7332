#pragma once
// Measurements of one channel of a sampled tone for the end-to-end sound tests, independent of the
// code that made the samples: its frequency from the times of its rising zero crossings, and its
// amplitude at a known frequency by a least-squares fit.

#include <cstdint>
#include <span>

namespace section00_test {

// The frequency in Hz of the tone in `samples` (taken at `rate` Hz): the slope of a straight line
// fitted to the interpolated times of its rising zero crossings against their count.
double crossing_frequency(std::span<const std::int16_t> samples, double rate);

// The amplitude of the sine of `frequency` Hz that best fits `samples`, in sample units.
double tone_amplitude(std::span<const std::int16_t> samples, double rate, double frequency);

}  // namespace section00_test
