#pragma once
// Deterministic pseudo-random test data, so a failing case can be replayed exactly.

#include <cstdint>
#include <vector>

namespace audio_rsp_test {

class TestData {
public:
    explicit TestData(std::uint32_t seed) : state_(seed) {}

    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // A value in [low, high].
    std::int32_t between(std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(high - low + 1));
    }
    std::vector<std::int16_t> samples(std::size_t count, std::int32_t low = -32768, std::int32_t high = 32767) {
        std::vector<std::int16_t> out(count);
        for (auto& v : out) {
            v = static_cast<std::int16_t>(between(low, high));
        }
        return out;
    }

private:
    std::uint32_t state_;
};

// Samples a script can make alike: value i is (i * multiplier + offset) mod 60001 - 30000, which
// steps through the range unevenly, every lane of a block different.
inline std::vector<std::int16_t> stepped_samples(std::size_t count, std::int32_t multiplier, std::int32_t offset) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::int16_t>((static_cast<std::int32_t>(i) * multiplier + offset) % 60001 - 30000);
    }
    return out;
}

}  // namespace audio_rsp_test
