#pragma once
// A small encoder of the console's 4-bit ADPCM for the tests' sound banks: frames of 16 samples,
// 9 bytes each (a header byte of scale and predictor, then 16 nibbles, high nibble first), coded
// against a codebook of one order-2 predictor whose coefficients are all zero, so that each
// decoded sample is its nibble shifted left by the frame's scale.

#include <cstdint>
#include <span>
#include <vector>

namespace section00_test {

constexpr std::uint32_t kAdpcmFrameSamples = 16;
constexpr std::uint32_t kAdpcmFrameBytes = 9;

// The frames of `samples` (a multiple of 16 long), each at the smallest scale that holds its peak.
std::vector<std::uint8_t> encode_adpcm(std::span<const std::int16_t> samples);

}  // namespace section00_test
