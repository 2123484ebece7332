// round.w and round.l round to nearest with ties to even whatever the guest's rounding mode is;
// the expected values are worked out by hand (and agree with Python's round()).

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "recompiler/live_generator.h"

namespace float_rounding_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Puts the thread's rounding mode back, so no case leaves another mode to the next.
class RoundingModeGuard {
public:
    RoundingModeGuard() : saved_(std::fegetround()) {}
    ~RoundingModeGuard() { std::fesetround(saved_); }
    RoundingModeGuard(const RoundingModeGuard&) = delete;
    RoundingModeGuard& operator=(const RoundingModeGuard&) = delete;

private:
    int saved_;
};

struct RoundCase {
    double value;
    double expected;
};

constexpr RoundCase kRoundCases[] = {
    {0.5, 0.0},
    {1.5, 2.0},
    {2.5, 2.0},
    {3.5, 4.0},
    {-0.5, -0.0},
    {-1.5, -2.0},
    {-2.5, -2.0},
    {0.75, 1.0},
    {-0.75, -1.0},
    {-0.25, -0.0},
    // The double just below one half: adding 0.5 and flooring would give 1.
    {0.49999999999999994, 0.0},
    {1.0000000000000002, 1.0},
    {2.5000000000000004, 3.0},
    {-2.5000000000000004, -3.0},
    // The last halves doubles have, on both sides; the whole number below them is odd.
    {4503599627370495.5, 4503599627370496.0},
    {-4503599627370495.5, -4503599627370496.0},
    {4503599627370497.0, 4503599627370497.0},
    {9007199254740994.0, 9007199254740994.0},
    {1e300, 1e300},
    {0.0, 0.0},
    {-0.0, -0.0},
    {kInf, kInf},
    {-kInf, -kInf},
};

TEST(RoundHalfEven, TiesGoToEvenInEveryRoundingMode) {
    RoundingModeGuard guard;
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const RoundCase& c : kRoundCases) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(mipsgen::round_half_even(c.value)),
                      std::bit_cast<std::uint64_t>(c.expected))
                << "value " << c.value << " in rounding mode " << mode;
        }
    }
}

TEST(RoundHalfEven, NanComesBackAsItWent) {
    const double quiet = std::bit_cast<double>(std::uint64_t{0x7FF8000000012345});
    const double negative = std::bit_cast<double>(std::uint64_t{0xFFF8000000000001});
    for (const double nan : {quiet, negative})
        EXPECT_EQ(std::bit_cast<std::uint64_t>(mipsgen::round_half_even(nan)), std::bit_cast<std::uint64_t>(nan));
}

// Out-of-range values, NaN and infinities give the processor's invalid-operation result, never a
// saturated one; the range is that of the rounded value.
TEST(RoundHalfEven, ConversionsKeepTheConsolesRange) {
    constexpr std::int32_t kInvalidWord = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kInvalidDoubleword = std::numeric_limits<std::int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct WordCase {
        double value;
        std::int32_t expected;
    };
    const WordCase words[] = {
        {2147483646.5, 2147483646}, {2147483647.5, kInvalidWord}, {-2147483648.5, -2147483648}, {-3.5, -4},
        {nan, kInvalidWord},        {kInf, kInvalidWord},
    };
    for (const WordCase& c : words)
        EXPECT_EQ(mipsgen::conv_round_w_d(c.value), c.expected) << c.value;
    EXPECT_EQ(mipsgen::conv_round_w_s(2.5f), 2);
    EXPECT_EQ(mipsgen::conv_round_w_s(-5.5f), -6);

    struct DoublewordCase {
        double value;
        std::int64_t expected;
    };
    const DoublewordCase doublewords[] = {
        {4503599627370495.5, 4503599627370496},
        {-9223372036854775808.0, -9223372036854775807 - 1},
        {9223372036854775808.0, kInvalidDoubleword},
        {-kInf, kInvalidDoubleword},
        {-6.5, -6},
    };
    for (const DoublewordCase& c : doublewords)
        EXPECT_EQ(mipsgen::conv_round_l_d(c.value), c.expected) << c.value;
    EXPECT_EQ(mipsgen::conv_round_l_s(-3.5f), -4);
    EXPECT_EQ(mipsgen::conv_round_l_s(16777215.0f), 16777215);
}

}  // namespace
}  // namespace float_rounding_test
