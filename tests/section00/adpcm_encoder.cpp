#include "adpcm_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace section00_test {

namespace {

constexpr int kLargestScale = 12;

// The smallest scale s with every sample of the frame within the nibble range -8..7 after s.
int scale_of(std::span<const std::int16_t> frame) {
    for (int scale = 0; scale < kLargestScale; ++scale) {
        const double step = std::ldexp(1.0, scale);
        const bool fits = std::all_of(frame.begin(), frame.end(), [&](std::int16_t s) {
            const long nibble = std::lround(s / step);
            return nibble >= -8 && nibble <= 7;
        });
        if (fits) {
            return scale;
        }
    }
    return kLargestScale;
}

}  // namespace

std::vector<std::uint8_t> encode_adpcm(std::span<const std::int16_t> samples) {
    std::vector<std::uint8_t> out;
    for (std::size_t start = 0; start + kAdpcmFrameSamples <= samples.size(); start += kAdpcmFrameSamples) {
        const std::span<const std::int16_t> frame = samples.subspan(start, kAdpcmFrameSamples);
        const int scale = scale_of(frame);
        out.push_back(static_cast<std::uint8_t>(scale << 4));
        const double step = std::ldexp(1.0, scale);
        for (std::uint32_t i = 0; i < kAdpcmFrameSamples; i += 2) {
            const auto nibble = [&](std::uint32_t k) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(frame[k] / step), -8L, 7L) & 0xF);
            };
            out.push_back(static_cast<std::uint8_t>(nibble(i) << 4 | nibble(i + 1)));
        }
    }
    return out;
}

}  // namespace section00_test
