// Sine, cosine and square root bit for bit against float_expectations.h (made by
// float_expectations.py, which works the game's steps through in double and single precision), on
// synthetic polynomial constants; and the size classes that return planted words.
#include "game/section00/math.h"
#include "float_expectations.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <cmath>
#include <limits>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kLargeArgumentWord = 0x3F123456;
constexpr std::uint32_t kNanWord = 0x7FC01234;
constexpr float kTwoPow28 = 268435456.0f;

class MathTest : public Section00Test {
protected:
    MathTest() {
        plant_trig_constants(mem);
        for (const TrigConstants* k : {&kSineConstants, &kCosineConstants}) {
            mem.set_u32(k->large_argument_result, kLargeArgumentWord);
        }
        mem.set_u32(kTrigNanResult, kNanWord);
        // Every role its own value, so that a routine reading another role's constant shows:
        // 0.25 for negative sine quotients, and other polynomial terms and rounding term for the
        // cosine (the script's math-test planting).
        mem.set_f64(kSineRoundDown, 0.25);
        mem.set_f64(kCosineConstants.c1, -0.1666666);
        mem.set_f64(kCosineConstants.c2, 0.008333);
        mem.set_f64(kCosineConstants.c3, -0.000198);
        mem.set_f64(kCosineConstants.c4, 2.6e-6);
        mem.set_f64(kCosineRound, 0.25);
    }
    std::uint32_t sin_bits(float x) { return bits(call_f(velm_sinf, x)); }
    std::uint32_t cos_bits(float x) { return bits(call_f(velm_cosf, x)); }
};

TEST_F(MathTest, SineAndCosineBitForBitOverEverySizeClassBelowTheLargeArguments) {
    for (const expected::Trig& c : expected::kTrigMathTest) {
        const float x = std::bit_cast<float>(c.input);
        EXPECT_EQ(sin_bits(x), c.sine) << x;
        EXPECT_EQ(cos_bits(x), c.cosine) << x;
    }
}

// The planting the matrix tests share, on which their rotation and projection expectations rest.
class SharedTrigConstantsTest : public Section00Test {
protected:
    SharedTrigConstantsTest() { plant_trig_constants(mem); }
};

TEST_F(SharedTrigConstantsTest, SineAndCosineBitForBit) {
    for (const expected::Trig& c : expected::kTrigShared) {
        const float x = std::bit_cast<float>(c.input);
        EXPECT_EQ(bits(call_f(velm_sinf, x)), c.sine) << x;
        EXPECT_EQ(bits(call_f(velm_cosf, x)), c.cosine) << x;
    }
}

TEST_F(MathTest, SineReturnsTinyArgumentsUnchanged) {
    const float below = std::nextafter(std::ldexp(1.0f, -12), 0.0f);
    for (const float x : {0.0001f, -0.0001f, 0.0f, -0.0f, below, std::numeric_limits<float>::denorm_min()}) {
        EXPECT_EQ(sin_bits(x), bits(x)) << x;
    }
}

TEST_F(MathTest, TinyArgumentsEndBelowTwoToTheMinusTwelve) {
    mem.set_f64(kSineConstants.c1, -1.0e6);
    for (const std::uint32_t term : {kSineConstants.c2, kSineConstants.c3, kSineConstants.c4}) {
        mem.set_f64(term, 0.0);
    }
    for (const expected::Unary& c : expected::kSineAtTheTinyBound) {
        EXPECT_EQ(sin_bits(std::bit_cast<float>(c.input)), c.result) << std::bit_cast<float>(c.input);
    }
}

TEST_F(MathTest, UnreducibleArgumentsGiveTheGameWords) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const float x : {kTwoPow28, -kTwoPow28, 1.0e30f, inf, -inf}) {
        EXPECT_EQ(sin_bits(x), kLargeArgumentWord) << x;
        EXPECT_EQ(cos_bits(x), kLargeArgumentWord) << x;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(sin_bits(nan), kNanWord);
    EXPECT_EQ(cos_bits(-nan), kNanWord);
    const float below = std::nextafter(kTwoPow28, 0.0f);
    EXPECT_NE(sin_bits(below), kLargeArgumentWord);
    EXPECT_NE(cos_bits(below), kLargeArgumentWord);
}

TEST_F(MathTest, SineReducesFromOneAndAHalfOn) {
    // With pi planted as 0 and a round-up of 0.6, the reduction keeps r = x but counts one half
    // turn, which flips the sign: only the reduction path shows it.
    mem.set_f64(kSineConstants.pi_high, 0.0);
    mem.set_f64(kSineConstants.pi_low, 0.0);
    mem.set_f64(kSineRoundUp, 0.6);
    EXPECT_LT(call_f(velm_sinf, 1.5f), 0.0f);
    EXPECT_GT(call_f(velm_sinf, std::nextafter(1.5f, 0.0f)), 0.0f);
}

TEST_F(MathTest, CosineIsBitIdenticalForOppositeArguments) {
    for (const float x : {0.0f, 1e-7f, 0.3f, 1.5f, 2.0f, 7.5f, 1234.5f, 2.6e8f}) {
        EXPECT_EQ(cos_bits(x), cos_bits(-x)) << x;
    }
}

TEST_F(MathTest, SquareRootIsCorrectlyRounded) {
    for (const expected::Unary& c : expected::kSqrt) {
        EXPECT_EQ(bits(call_f(velm_sqrtf, std::bit_cast<float>(c.input))), c.result) << std::bit_cast<float>(c.input);
    }
    for (const float x : {-1.0f, -std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(call_f(velm_sqrtf, x))) << x;
    }
}

TEST_F(MathTest, ZeroRoutineAnswersZero) {
    ctx.r[reg::v0] = 77;
    EXPECT_EQ(call().call(velm_return_zero).v0(), 0u);
}

}  // namespace
