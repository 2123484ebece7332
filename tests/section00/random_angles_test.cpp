// The random generator from the boot seed, and the angle functions on tables of angles that
// include the wrap points, exact ties and negative inputs. Float results are compared bit for bit:
// hand-worked where exact, else with float_expectations.h (made by float_expectations.py, which
// works the game's steps through in single precision).
#include "game/section00/random_angles.h"
#include "float_expectations.h"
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

TEST_F(AngleTest, ArctangentByTheContinuedFraction) {
    for (const expected::Unary& c : expected::kAtan) {
        const float t = std::bit_cast<float>(c.input);
        EXPECT_EQ(bits(call_f(velm_atan, t)), c.result) << t;
    }
    EXPECT_TRUE(std::isnan(call_f(velm_atan, NAN)));
}

// Every octant, both zeros on both axes, infinities, quotients that overflow or vanish, the
// fold point of the arctangent and the tiny negative angle that rounds to a full turn.
TEST_F(AngleTest, TwoArgumentArctangentAndItsWrappedVariants) {
    for (const expected::Atan2& c : expected::kAtan2) {
        const float y = std::bit_cast<float>(c.y);
        const float x = std::bit_cast<float>(c.x);
        EXPECT_EQ(bits(call_ff(velm_atan2_deg, y, x)), c.deg) << y << ", " << x;
        EXPECT_EQ(bits(call_ff(velm_atan2_deg360, y, x)), c.deg360) << y << ", " << x;
        EXPECT_EQ(bits(call_ff(velm_atan2_deg_reverse, y, x)), c.reverse) << y << ", " << x;
        EXPECT_EQ(bits(call_ff(velm_atan2_deg_reverse_minus90, y, x)), c.reverse_minus90) << y << ", " << x;
    }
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
        EXPECT_EQ(bits(call_ff(velm_angle_add_wrap360, c.a, c.b)), bits(c.sum)) << c.a << " + " << c.b;
    }
    for (const expected::Binary& c : expected::kAngleAddWrap360) {  // sums that round
        const float a = std::bit_cast<float>(c.a);
        const float b = std::bit_cast<float>(c.b);
        EXPECT_EQ(bits(call_ff(velm_angle_add_wrap360, a, b)), c.result) << a << " + " << b;
    }
}

TEST_F(AngleTest, FoldOutOfTheLeftHalfPlane) {
    struct Case {
        float a, folded;
    };
    const Case cases[] = {{0, 0},     {90, 90},   {91, 89},           {180, 0},  {181, 359},
                          {269, 271}, {270, 270}, {359.99f, 359.99f}, {-10, -10}};
    for (const Case& c : cases) {
        EXPECT_EQ(bits(call_f(velm_angle_fold_right_half, c.a)), bits(c.folded)) << c.a;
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
    for (const expected::VectorAngles& c : expected::kVectorToAngles) {
        call()
            .f12(std::bit_cast<float>(c.x))
            .f14(std::bit_cast<float>(c.y))
            .arg(c.z)
            .arg(kElevation)
            .arg(kHeading)
            .call(velm_vector_to_angles);
        EXPECT_EQ(mem.u32(kElevation), c.elevation) << std::bit_cast<float>(c.x) << ", " << std::bit_cast<float>(c.z);
        EXPECT_EQ(mem.u32(kHeading), c.heading) << std::bit_cast<float>(c.x) << ", " << std::bit_cast<float>(c.z);
    }
}

TEST_F(AngleTest, TiltAnglesWriteZeroThroughTheSecondPointerAndTheLargerFold) {
    constexpr std::uint32_t kOut = 0x80200000;
    for (const expected::TiltAngles& c : expected::kVectorTiltAngles) {
        mem.set_f32(kOut + 4, 123.0f);
        call()
            .f12(std::bit_cast<float>(c.x))
            .f14(std::bit_cast<float>(c.y))
            .arg(c.z)
            .arg(0)
            .arg(kOut)
            .arg(kOut + 4)
            .arg(kOut + 8)
            .arg(kOut + 12)
            .call(velm_vector_tilt_angles);
        const float x = std::bit_cast<float>(c.x);
        EXPECT_EQ(mem.u32(kOut), c.about_x) << x;
        EXPECT_EQ(mem.u32(kOut + 4), bits(0.0f)) << x;
        EXPECT_EQ(mem.u32(kOut + 8), c.about_z) << x;
        EXPECT_EQ(mem.u32(kOut + 12), c.larger_fold) << x;
    }
}

TEST_F(AngleTest, CallsLeaveTheStackPointerAsFound) {
    call().f12(0).f14(1).arg(bits(1)).arg(0x80200000).arg(0x80200004).call(velm_vector_to_angles);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

}  // namespace
