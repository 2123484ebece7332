// The envelope ramps' arithmetic on synthetic constants of the game's data: the rate (double
// steps) and the volume a ramp reaches (single steps). Expected values come from
// envelope_ramp_expectations.py, which works each step as the algorithm is written.
#include "game/section00/envelope_ramps.h"

#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using section00_test::bits;
using section00_test::Section00Test;

constexpr std::uint32_t kFraction = 0x80300000;

class EnvelopeRampTest : public Section00Test {
protected:
    EnvelopeRampTest() {
        for (std::uint32_t j = 0; j < 8; ++j) {
            mem.set_f64(0x8007E590 + 8 * j, std::log2(1.0 + j / 8.0));
        }
        const double constants[] = {1.0, 4096.0, 2.0, 0.5, 1.0, 8.0, 3.0, 8192.0, 1.0, 65536.0};
        for (std::uint32_t k = 0; k < 10; ++k) {
            mem.set_f64(0x8007E5D0 + 8 * k, constants[k]);
        }
        // The table is copied from the game's data on every call; the words after it are not it.
        mem.set_f64(0x8007E588, 99.0);
    }
    std::int32_t rate(double volume, double target, std::int32_t samples) {
        mem.set_u32(kFraction, 0xA5A5A5A5);
        return call()
            .d12(volume)
            .d14(target)
            .arg(static_cast<std::uint32_t>(samples))
            .arg(kFraction)
            .call(velm_audio_ramp_rate)
            .s_v0();
    }
    std::uint16_t fraction() const { return mem.u16(kFraction); }
};

struct RateCase {
    double volume;
    double target;
    std::int32_t samples;
    std::int32_t rate;
    std::uint16_t fraction;
};

class RampRate : public EnvelopeRampTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RampRate, IsTheSixteenSixteenStepFactorTakingTheVolumeToItsTarget) {
    const RateCase c = GetParam();
    EXPECT_EQ(rate(c.volume, c.target, c.samples), c.rate);
    EXPECT_EQ(fraction(), c.fraction);
    // The fraction is a halfword: the other half of its word is left alone.
    EXPECT_EQ(mem.u16(kFraction ^ 2), 0xA5A5);
}

INSTANTIATE_TEST_SUITE_P(Ramps, RampRate,
                         ::testing::Values(
                             // No samples: at once to the top of the range when rising, else to 0.
                             RateCase{50.0, 100.0, 0, 0x7FFF, 0xFFFF}, RateCase{50.0, 50.0, 0, 0x7FFF, 0xFFFF},
                             RateCase{50.0, 10.0, 0, 0, 0}, RateCase{1000.0, 8000.0, 160, 1, 0x3EDE},
                             RateCase{8000.0, 100.0, 64, 0, 0x4CC7},
                             // A silent volume and a target below the unit are raised to the unit.
                             RateCase{0.0, 0.5, 8, 1, 0x0000}, RateCase{3.0, 5.0, 4096, 1, 0x0086}));

struct VolumeCase {
    float volume;
    std::int32_t samples;
    std::int32_t rate;
    std::uint32_t fraction;
    std::uint32_t expected_bits;
};

class RampVolume : public EnvelopeRampTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(RampVolume, IsTheVolumeTimesTheRateToThePowerOfTheStepsTaken) {
    const VolumeCase c = GetParam();
    const float reached = call()
                              .f12(c.volume)
                              .arg(static_cast<std::uint32_t>(c.samples))
                              .arg(static_cast<std::uint32_t>(c.rate))
                              .arg(c.fraction)
                              .call(velm_audio_ramp_volume)
                              .f0();
    EXPECT_EQ(bits(reached), c.expected_bits);
}

INSTANTIATE_TEST_SUITE_P(Ramps, RampVolume,
                         ::testing::Values(
                             // Fewer than 8 samples take no step; a rate of 1.0 keeps the volume.
                             VolumeCase{1234.5f, 7, 0, 0x8000, 0x449A5000}, VolumeCase{1234.5f, 8, 1, 0, 0x449A5000},
                             // Two steps at one half: a quarter.
                             VolumeCase{1000.0f, 16, 0, 0x8000, 0x437A0000},
                             // Only the low halves of the rate's words count.
                             VolumeCase{12345.0f, 40, 0x7FFF0000, 0x1F000, 0x460BB0D2},
                             VolumeCase{777.0f, 24, 1, 0x2000, 0x448A4A10},
                             VolumeCase{-640.0f, 1000, 0, 0xFFF0, 0xC41B30BC}));

}  // namespace
