// The random generator from the boot seed, and the angle functions on tables of angles that
// include the wrap points, exact ties and negative inputs.
#include "game/section00/random_angles.h"
#include "section00_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace section00_test;
using game::section00::kRadiansToDegreesDivisor;
using game::section00::kRandomState;

constexpr std::uint16_t kBootSeed = 0x4210;

class RandomTest : public Section00Test {
protected:
    std::int32_t draw(std::uint32_t n) { return call().arg(n).call(velm_random_below).s_v0(); }
};

TEST_F(RandomTest, SequenceFromTheBootSeedTakesTheStateAsSigned) {
    mem.set_u16(kRandomState, kBootSeed);
    EXPECT_EQ(draw(100), 67);
    EXPECT_EQ(mem.u16(kRandomState), 0xAC4F);
    EXPECT_EQ(draw(100), 52);
    EXPECT_EQ(mem.u16(kRandomState), 0x856A);
}

TEST_F(RandomTest, RangeRules) {
    struct Case {
        std::uint16_t state;
        std::uint32_t n;
        std::int32_t expected;
    };
    const Case cases[] = {
        {kBootSeed, 1, 0},                                  // [0, 1)
        {kBootSeed, 0, static_cast<std::int16_t>(0xAC4F)},  // the new state, sign-extended
        {kBootSeed, 0x10064, 67},                           // only the low 16 bits of n count
        {kBootSeed, static_cast<std::uint32_t>(-100), 65},  // -21425 * -100 / 32768
        {1, static_cast<std::uint32_t>(-100), -1},          // 548 * -100 / 32768 toward zero, not -2
        {0, static_cast<std::uint32_t>(-100), 0},           // state -1 after the step
    };
    for (const Case& c : cases) {
        mem.set_u16(kRandomState, c.state);
        EXPECT_EQ(draw(c.n), c.expected) << "state " << c.state << " n " << static_cast<std::int32_t>(c.n);
    }
}

class AngleTest : public Section00Test {
protected:
    AngleTest() { mem.set_f64(kRadiansToDegreesDivisor, std::numbers::pi); }
};

TEST_F(AngleTest, ArctangentFollowsTheHostWithinFloatPrecision) {
    for (const float t : {0.0f, 0.25f, -0.5f, 1.0f, -1.0f, 1.0001f, 2.0f, -3.0f, 100.0f, -1.0e6f}) {
        EXPECT_NEAR(call_f(velm_atan, t), std::atan(static_cast<double>(t)), 1e-5)
            << t;  // the fraction stops at 36t^2/13
    }
}

TEST_F(AngleTest, TwoArgumentArctangentInDegrees) {
    struct Case {
        float y, x, degrees;
    };
    const Case cases[] = {
        {0, 1, 0},  {1, 0, 90},   {0, -1, 180},  {-1, 0, 270}, {0, 0, 270},  // x = 0 never divides
        {1, 1, 45}, {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315}, {3, 4, 36.8699f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(call_ff(velm_atan2_deg, c.y, c.x), c.degrees, 1e-3) << c.y << ", " << c.x;
    }
}

TEST_F(AngleTest, WrappedVariantsReduceTheRoundedFullTurn) {
    // A tiny negative angle rounds to exactly 360 before the wrapped variants reduce it.
    EXPECT_EQ(call_ff(velm_atan2_deg, -1e-10f, 1), 360.0f);
    EXPECT_EQ(call_ff(velm_atan2_deg360, -1e-10f, 1), 0.0f);
    EXPECT_NEAR(call_ff(velm_atan2_deg360, 1, -1), 135.0f, 1e-3);
    EXPECT_EQ(call_ff(velm_atan2_deg_reverse, 0, 1), 0.0f);  // 180 + 180
    EXPECT_NEAR(call_ff(velm_atan2_deg_reverse, 1, 1), 315.0f, 1e-3);
    EXPECT_EQ(call_ff(velm_atan2_deg_reverse_minus90, 0, 1), 90.0f);
    EXPECT_EQ(call_ff(velm_atan2_deg_reverse_minus90, 0, -1), 270.0f);  // -90 wraps once
}

TEST_F(AngleTest, AdditionWrapsByOneStepOnly) {
    struct Case {
        float a, b, sum;
    };
    const Case cases[] = {
        {350, 20, 10},         {10, -20, 350}, {350, 400, 390}, {0, 0, 0},         {180, 180, 0},
        {359.99f, 0, 359.99f}, {-10, 0, 350},  {-400, 0, -40},  {359.5f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(call_ff(velm_angle_add_wrap360, c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

TEST_F(AngleTest, FoldOutOfTheLeftHalfPlane) {
    struct Case {
        float a, folded;
    };
    const Case cases[] = {{0, 0},     {90, 90},   {91, 89},           {180, 0},  {181, 359},
                          {269, 271}, {270, 270}, {359.99f, 359.99f}, {-10, -10}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(call_f(velm_angle_fold_right_half, c.a), c.folded) << c.a;
    }
}

TEST_F(AngleTest, SteerDirection) {
    struct Case {
        float from, to, tolerance;
        std::int32_t direction;
    };
    const Case cases[] = {
        {10, 10, 5, 0},     {10, 100, 5, 1}, {10, 300, 5, -1},  {0, 180, 5, -1},  // half a turn turns back
        {0, 5, 5, 1},       {0, 355, 5, -1},                                      // exactly the tolerance
        {359.99f, 0, 5, 0}, {-10, 10, 5, 1}, {0, 179.9f, 5, 1},
    };
    for (const Case& c : cases) {
        const auto direction =
            call().f12(c.from).f14(c.to).arg(bits(c.tolerance)).call(velm_angle_steer_direction).s_v0();
        EXPECT_EQ(direction, c.direction) << c.from << " -> " << c.to;
    }
}

TEST_F(AngleTest, VectorToHeadingAndElevation) {
    constexpr std::uint32_t kElevation = 0x80200000;
    constexpr std::uint32_t kHeading = 0x80200004;
    call().f12(0).f14(1).arg(bits(1)).arg(kElevation).arg(kHeading).call(velm_vector_to_angles);
    EXPECT_FLOAT_EQ(mem.f32(kHeading), 0.0f);
    EXPECT_NEAR(mem.f32(kElevation), 315.0f, 1e-3);
    call().f12(1).f14(0).arg(bits(0)).arg(kElevation).arg(kHeading).call(velm_vector_to_angles);
    EXPECT_FLOAT_EQ(mem.f32(kHeading), 90.0f);
    EXPECT_FLOAT_EQ(mem.f32(kElevation), 0.0f);
}

TEST_F(AngleTest, TiltAnglesWriteZeroThroughTheSecondPointerAndTheLargerFold) {
    constexpr std::uint32_t kOut = 0x80200000;
    mem.set_f32(kOut + 4, 123.0f);
    const auto tilt = [&](float x, float y, float z) {
        call().f12(x).f14(y).arg(bits(z)).arg(0).arg(kOut).arg(kOut + 4).arg(kOut + 8).arg(kOut + 12).call(
            velm_vector_tilt_angles);
    };
    tilt(0, 1, 1);
    EXPECT_NEAR(mem.f32(kOut), 45.0f, 1e-3);
    EXPECT_EQ(mem.f32(kOut + 4), 0.0f);
    EXPECT_NEAR(mem.f32(kOut + 8), 0.0f, 1e-3);
    EXPECT_NEAR(mem.f32(kOut + 12), 45.0f, 1e-3);
    tilt(-1, 1, -1);  // ax 315 folds to 45, az is 135 - 90
    EXPECT_NEAR(mem.f32(kOut), 315.0f, 1e-3);
    EXPECT_NEAR(mem.f32(kOut + 8), 45.0f, 1e-3);
    EXPECT_NEAR(mem.f32(kOut + 12), 45.0f, 1e-3);
}

TEST_F(AngleTest, CallsLeaveTheStackPointerAsFound) {
    call().f12(0).f14(1).arg(bits(1)).arg(0x80200000).arg(0x80200004).call(velm_vector_to_angles);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

}  // namespace
