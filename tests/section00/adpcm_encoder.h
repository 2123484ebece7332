#pragma once
// A small encoder of the console's 4-bit ADPCM for the tests' sound banks: frames of 16 samples,
// 9 bytes each (a header byte of scale and predictor, then 16 nibbles, high nibble first), coded in
// a closed loop against one order-2 predictor, so that every sample is what the console's decoder
// makes of the frames, its state carried from frame to frame.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace section00_test {

constexpr std::uint32_t kAdpcmFrameSamples = 16;
constexpr std::uint32_t kAdpcmFrameBytes = 9;

// One predictor of order 2 in Q11: row A weighs the sample two before a group of 8, row B the one
// just before it (and, shifted, each new sample of the group on those after it).
struct AdpcmPredictor {
    std::array<std::int16_t, 8> a;
    std::array<std::int16_t, 8> b;
};

// The predictor of s[n] = 2 cos(w) s[n-1] - s[n-2], which a sine of angular step `w` follows.
AdpcmPredictor sine_predictor(double w);

// The frames of `samples` (a multiple of 16 long), each at the scale that decodes closest to them.
std::vector<std::uint8_t> encode_adpcm(std::span<const std::int16_t> samples, const AdpcmPredictor& predictor);

}  // namespace section00_test
