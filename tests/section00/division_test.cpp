// 32- and 64-bit division with remainder, the 64-bit helpers and the float to 64-bit conversion,
// including the traps of a zero divisor and of the one 32-bit quotient that overflows.
#include "game/section00/division.h"
#include "section00_fixture.h"

#include <unistd.h>
#include <cmath>
#include <limits>

namespace {

using namespace section00_test;

constexpr std::uint32_t kResultRecord = 0x80200000;
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

class DivisionTest : public Section00Test {
protected:
    std::uint64_t pair_call(guest_func fn, std::uint64_t a, std::uint64_t b) {
        return call().arg64(a).arg64(b).call(fn).v0_v1();
    }
    std::int64_t to_int64(float v) {
        return static_cast<std::int64_t>(call().f12(v).call(velm_float_to_int64).v0_v1());
    }
};

TEST_F(DivisionTest, LdivTruncatesTowardZero) {
    struct Case {
        std::int32_t n, d, q, r;
    };
    const Case cases[] = {{7, -2, -3, 1},
                          {-7, 2, -3, -1},
                          {-7, -2, 3, -1},
                          {6, 3, 2, 0},
                          {std::numeric_limits<std::int32_t>::min(), 1, std::numeric_limits<std::int32_t>::min(), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(call().arg(kResultRecord).arg(c.n).arg(c.d).call(velm_ldiv).v0(), kResultRecord);
        EXPECT_EQ(mem.s32(kResultRecord), c.q) << c.n << " / " << c.d;
        EXPECT_EQ(mem.s32(kResultRecord + 4), c.r) << c.n << " % " << c.d;
    }
}

TEST_F(DivisionTest, LldivOfTheMinimumByMinusOneGivesTheMinimum) {
    struct Case {
        std::int64_t n, d, q, r;
    };
    const Case cases[] = {{7, -2, -3, 1},
                          {-10000000000000, 3, -3333333333333, -1},
                          {kInt64Min, -1, kInt64Min, 0},
                          {kInt64Min, 1, kInt64Min, 0}};
    for (const Case& c : cases) {
        call()
            .arg(kResultRecord)
            .arg64(static_cast<std::uint64_t>(c.n))
            .arg64(static_cast<std::uint64_t>(c.d))
            .call(velm_lldiv);
        EXPECT_EQ(mem.s64(kResultRecord), c.q) << c.n << " / " << c.d;
        EXPECT_EQ(mem.s64(kResultRecord + 8), c.r) << c.n << " % " << c.d;
    }
}

TEST_F(DivisionTest, SixtyFourBitHelpers) {
    EXPECT_EQ(pair_call(velm_u64_divide, ~0ull, 10), ~0ull / 10);
    EXPECT_EQ(pair_call(velm_u64_remainder, ~0ull, 10), ~0ull % 10);
    EXPECT_EQ(pair_call(velm_u64_divide, ~0ull, 0x100000001ull), ~0ull / 0x100000001ull);
    EXPECT_EQ(static_cast<std::int64_t>(pair_call(velm_s64_divide, static_cast<std::uint64_t>(-100), 7)), -14);
    EXPECT_EQ(static_cast<std::int64_t>(pair_call(velm_s64_divide, static_cast<std::uint64_t>(kInt64Min), ~0ull)),
              kInt64Min);

    const std::uint64_t wide_quotient = pair_call(velm_u64_divrem_wide, 0x123456789ABCDEF0ull, 0x100000000ull);
    EXPECT_EQ(wide_quotient, 0x12345678u);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::a0]), 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::a1]), 0x9ABCDEF0u);
    EXPECT_EQ(pair_call(velm_u64_divrem_narrow, 1000003, 1000), 1000u);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::t1]), 3u);
}

using DivisionDeathTest = DivisionTest;

// The break handler reports on the standard output; the dying child sends it to the error stream
// the death test reads.
#define EXPECT_BREAK_AT(statement, trap)        \
    EXPECT_EXIT(                                \
        {                                       \
            dup2(STDERR_FILENO, STDOUT_FILENO); \
            statement;                          \
        },                                      \
        ::testing::ExitedWithCode(1), "break at original vram " trap)

TEST_F(DivisionDeathTest, ZeroDivisorsAndTheQuotientOverflowBreak) {
    EXPECT_BREAK_AT(call().arg(kResultRecord).arg(1).arg(0).call(velm_ldiv), "0x80061DDC");
    EXPECT_BREAK_AT(call().arg(kResultRecord).arg(std::numeric_limits<std::int32_t>::min()).arg(-1).call(velm_ldiv),
                    "0x80061DF4");
    EXPECT_BREAK_AT(pair_call(velm_u64_divide, 5, 0), "0x800621A0");
    EXPECT_BREAK_AT(call().arg(kResultRecord).arg64(5).arg64(0).call(velm_lldiv), "0x800621A0");
}

TEST_F(DivisionTest, FloatToInt64Truncates) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        std::int64_t expected;
    };
    const Case cases[] = {
        {-3.75f, -3},
        {3.75f, 3},
        {0.99f, 0},
        {-0.5f, 0},
        {std::ldexp(1.0f, 40), std::int64_t{1} << 40},
        {1.0e30f, kInt64Min},
        {-1.0e30f, kInt64Min},
        {inf, kInt64Min},
        {-inf, kInt64Min},
        {std::numeric_limits<float>::quiet_NaN(), kInt64Min},
        {std::ldexp(1.0f, 63), kInt64Min},  // 2^63 wraps
        {-std::ldexp(1.0f, 63), kInt64Min},
        {16777217.0f * 4.0f, 67108864},  // 2^26: float rounding already happened
        {-std::ldexp(1.0f, 62), -(std::int64_t{1} << 62)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_int64(c.v), c.expected) << c.v;
    }
}

}  // namespace
