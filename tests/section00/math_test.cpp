// Sine, cosine and square root on synthetic polynomial constants: results against the host's
// double functions, and bit for bit where the size classes decide.
#include "game/section00/math.h"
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
    }
    std::uint32_t sin_bits(float x) { return bits(call_f(velm_sinf, x)); }
    std::uint32_t cos_bits(float x) { return bits(call_f(velm_cosf, x)); }
};

// The Taylor polynomial to r^9 is good to 4e-6 over the reduced range |r| <= pi/2.
constexpr double kPolynomialError = 4e-6;

TEST_F(MathTest, SineAndCosineFollowTheHostOverTheReducedAndDirectRanges) {
    for (const float x :
         {0.001f, 0.5f, -1.0f, 1.4999f, 1.5f, 2.0f, 3.1415927f, -2.5f, 10.0f, 100.0f, -1000.0f, 12345.6f, 1.0e6f}) {
        EXPECT_NEAR(call_f(velm_sinf, x), std::sin(static_cast<double>(x)), kPolynomialError) << x;
        EXPECT_NEAR(call_f(velm_cosf, x), std::cos(static_cast<double>(x)), kPolynomialError) << x;
    }
}

TEST_F(MathTest, SineReturnsTinyArgumentsUnchanged) {
    const float below = std::nextafter(std::ldexp(1.0f, -12), 0.0f);
    for (const float x : {0.0001f, -0.0001f, 0.0f, -0.0f, below, std::numeric_limits<float>::denorm_min()}) {
        EXPECT_EQ(sin_bits(x), bits(x)) << x;
    }
    // 2^-12 itself is evaluated, and rounds back to itself only by the polynomial.
    EXPECT_NEAR(call_f(velm_sinf, std::ldexp(1.0f, -12)), std::ldexp(1.0, -12), 1e-12);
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

TEST_F(MathTest, SquareRoot) {
    EXPECT_EQ(call_f(velm_sqrtf, 4.0f), 2.0f);
    EXPECT_EQ(bits(call_f(velm_sqrtf, 2.0f)), bits(std::sqrt(2.0f)));
    EXPECT_EQ(bits(call_f(velm_sqrtf, 0.0f)), bits(0.0f));
    EXPECT_TRUE(std::isnan(call_f(velm_sqrtf, -1.0f)));
    EXPECT_EQ(call_f(velm_sqrtf, std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

TEST_F(MathTest, ZeroRoutineAnswersZero) {
    ctx.r[reg::v0] = 77;
    EXPECT_EQ(call().call(velm_return_zero).v0(), 0u);
}

}  // namespace
