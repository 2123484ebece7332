#include "adpcm_encoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace section00_test {

namespace {

constexpr int kLargestScale = 12;
constexpr std::int64_t kUnity = 2048;  // Q11
constexpr std::uint32_t kGroup = 8;

// The decoder's history: the last two samples of the previous group of 8.
struct History {
    std::int16_t before_last = 0;
    std::int16_t last = 0;
};

struct EncodedFrame {
    std::array<std::int8_t, kAdpcmFrameSamples> nibbles{};
    std::array<std::int16_t, kAdpcmFrameSamples> decoded{};
    double error = 0.0;
};

std::int16_t saturate(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

// Codes one frame at `scale`, each nibble chosen from the prediction of the samples decoded so far.
EncodedFrame encode_frame(std::span<const std::int16_t> frame, const AdpcmPredictor& p, int scale, History history) {
    EncodedFrame out;
    for (std::uint32_t group = 0; group < kAdpcmFrameSamples; group += kGroup) {
        std::array<std::int64_t, kGroup> residual{};
        for (std::uint32_t i = 0; i < kGroup; ++i) {
            std::int64_t sum = std::int64_t{p.a[i]} * history.before_last + std::int64_t{p.b[i]} * history.last;
            for (std::uint32_t j = 0; j < i; ++j) {
                sum += std::int64_t{p.b[i - 1 - j]} * residual[j];
            }
            const double wanted = (frame[group + i] * static_cast<double>(kUnity) - static_cast<double>(sum)) /
                                  (static_cast<double>(kUnity) * std::ldexp(1.0, scale));
            const auto nibble = static_cast<std::int8_t>(std::clamp<long>(std::lround(wanted), -8, 7));
            residual[i] = std::int64_t{nibble} * (std::int64_t{1} << scale);
            const std::int16_t decoded = saturate((sum + kUnity * residual[i]) >> 11);
            out.nibbles[group + i] = nibble;
            out.decoded[group + i] = decoded;
            const double difference = decoded - frame[group + i];
            out.error += difference * difference;
        }
        history = {out.decoded[group + kGroup - 2], out.decoded[group + kGroup - 1]};
    }
    return out;
}

}  // namespace

AdpcmPredictor sine_predictor(double w) {
    // The recursion's response to a unit sample two before the group (row A) and one before (row B).
    AdpcmPredictor p{};
    const double c = 2.0 * std::cos(w);
    for (int row = 0; row < 2; ++row) {
        double before_last = row == 0 ? 1.0 : 0.0;
        double last = row == 0 ? 0.0 : 1.0;
        for (std::uint32_t i = 0; i < kGroup; ++i) {
            const double next = c * last - before_last;
            (row == 0 ? p.a : p.b)[i] = static_cast<std::int16_t>(std::lround(next * kUnity));
            before_last = last;
            last = next;
        }
    }
    return p;
}

std::vector<std::uint8_t> encode_adpcm(std::span<const std::int16_t> samples, const AdpcmPredictor& predictor) {
    std::vector<std::uint8_t> out;
    History history;
    for (std::size_t start = 0; start + kAdpcmFrameSamples <= samples.size(); start += kAdpcmFrameSamples) {
        const std::span<const std::int16_t> frame = samples.subspan(start, kAdpcmFrameSamples);
        EncodedFrame best;
        best.error = std::numeric_limits<double>::infinity();
        int best_scale = 0;
        for (int scale = 0; scale <= kLargestScale; ++scale) {
            const EncodedFrame candidate = encode_frame(frame, predictor, scale, history);
            if (candidate.error < best.error) {
                best = candidate;
                best_scale = scale;
            }
        }
        out.push_back(static_cast<std::uint8_t>(best_scale << 4));
        for (std::uint32_t i = 0; i < kAdpcmFrameSamples; i += 2) {
            out.push_back(static_cast<std::uint8_t>((best.nibbles[i] & 0xF) << 4 | (best.nibbles[i + 1] & 0xF)));
        }
        history = {best.decoded[kAdpcmFrameSamples - 2], best.decoded[kAdpcmFrameSamples - 1]};
    }
    return out;
}

}  // namespace section00_test
