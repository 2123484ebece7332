#include "native/enemies/enemy_equation.h"
#include "native/enemies/enemy_period.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace enemy_equation_test {

using namespace velm::native_enemy;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

std::shared_ptr<const Equation> constant(float value) {
    return std::make_shared<const Equation>(native_enemy_constant_equation(0x80300000, value));
}

// Every kind, also those that read operands or a reference, answers its end bits at u = 1
// without touching them: the recorded enemy lands exactly where the game put it.
TEST(EnemyEquation, EveryKindAnswersItsEndBitsAtOne) {
    const std::uint32_t ends[] = {0x3F8CCCCD, 0x7FC12345, 0xFF800001, 0x80000000, 0x43B3FFFF};
    for (std::uint32_t kind = 0; kind <= 40; ++kind) {
        for (const std::uint32_t end : ends) {
            Equation e;
            e.kind = kind;
            e.end = std::bit_cast<float>(end + kind);
            e.start = 7.0f;
            e.amplitude = 3.0;
            e.base = 0.5;
            e.scale = 0.01;
            EXPECT_EQ(bits(e.evaluate(1.0)), end + kind) << "kind " << kind;
        }
    }
}

struct SpotCase {
    const char* what;
    Equation equation;
    double u;
    float expected;
};

Equation with(std::uint32_t kind, auto&& set) {
    Equation e;
    e.kind = kind;
    set(e);
    return e;
}

TEST(EnemyEquation, SpotValues) {
    const double pi = std::acos(-1.0);
    const SpotCase cases[] = {
        {"triangle rising",
         with(2,
              [](Equation& e) {
                  e.phase = 12.0;
                  e.rate = 12.0;
              }),
         0.5, 0.75f},
        {"triangle at its top", with(2, [](Equation& e) { e.phase = 24.0; }), 0.0, 1.0f},
        {"triangle at its end", with(2, [](Equation& e) { e.phase = 48.0; }), 0.0, 0.0f},
        {"mirror at 90", with(7, [](Equation& e) { e.operand_a = constant(90.0f); }), 0.5, 90.0f},
        {"mirror above 90", with(7, [](Equation& e) { e.operand_a = constant(100.0f); }), 0.5, 80.0f},
        {"mirror at 180", with(7, [](Equation& e) { e.operand_a = constant(180.0f); }), 0.5, 0.0f},
        {"mirror below 270", with(7, [](Equation& e) { e.operand_a = constant(200.0f); }), 0.5, 340.0f},
        {"mirror at 270", with(7, [](Equation& e) { e.operand_a = constant(270.0f); }), 0.5, 270.0f},
        {"linear ratio",
         with(13,
              [](Equation& e) {
                  e.start = 10.0f;
                  e.bias = 2.0;
                  e.amplitude = 3.0;
                  e.base = 1.0;
              }),
         0.5, 12.5f},
        {"no ratio",
         with(13,
              [](Equation& e) {
                  e.start = 10.0f;
                  e.bias = 2.0;
                  e.amplitude = 3.0;
                  e.base = 0.0;
              }),
         0.5, 11.0f},
        {"negative ratio",
         with(13,
              [](Equation& e) {
                  e.start = 10.0f;
                  e.bias = 2.0;
                  e.amplitude = 3.0;
                  e.base = -2.0;
              }),
         0.5, 11.0f},
        {"ratio past a turn",
         with(13,
              [](Equation& e) {
                  e.start = 359.0f;
                  e.bias = 4.0;
                  e.base = 1.0;
              }),
         0.5, 1.0f},
        {"wrap of -0.5", with(19, [](Equation& e) { e.start = -0.5f; }), 0.25, 359.5f},
        {"wrap of 360", with(19, [](Equation& e) { e.start = 360.0f; }), 0.25, 0.0f},
        {"cosine wrapped", with(1, [](Equation& e) { e.bias = -0.5; }), 0.25, 359.5f},
        {"unwrapped speed", with(18, [](Equation& e) { e.start = -0.5f; }), 0.25, -0.5f},
        // A field the game left on -0 (0 times a negative sine) starts its line there.
        {"line from -0 at its start",
         with(18,
              [](Equation& e) {
                  e.start = -0.0f;
                  e.rate = 10.9;
                  e.amplitude2 = 2.0;
              }),
         0.0, -0.0f},
        {"turn from -0 at its start",
         with(19,
              [](Equation& e) {
                  e.start = -0.0f;
                  e.rate = 3.0;
              }),
         0.0, -0.0f},
        {"turn from 370 at its start", with(19, [](Equation& e) { e.start = 370.0f; }), 0.0, 10.0f},
        {"accelerating",
         with(18,
              [](Equation& e) {
                  e.start = 1.0f;
                  e.rate = 2.0;
                  e.amplitude2 = 4.0;
              }),
         0.5, 1.5f},
        {"unknown kind accelerates",
         with(99,
              [](Equation& e) {
                  e.start = 1.0f;
                  e.rate = 2.0;
                  e.amplitude2 = 4.0;
              }),
         0.5, 1.5f},
        {"ramp below zero",
         with(15,
              [](Equation& e) {
                  e.bias = 1.0;
                  e.amplitude = 2.0;
                  e.phase = -5.0;
              }),
         0.5, 1.0f},
        {"ramp",
         with(15,
              [](Equation& e) {
                  e.bias = 1.0;
                  e.amplitude = 2.0;
                  e.phase = 2.0;
                  e.rate = 4.0;
              }),
         0.5, 9.0f},
        {"clamp above",
         with(27,
              [](Equation& e) {
                  e.phase = 150.0;
                  e.bias = 1.0;
              }),
         0.5, 101.0f},
        {"clamp below",
         with(27,
              [](Equation& e) {
                  e.phase = -3.0;
                  e.lower_clamp = -2.0;
                  e.bias = 1.0;
              }),
         0.5, -1.0f},
        {"folded sine below",
         with(16,
              [&](Equation& e) {
                  e.amplitude = 2.0;
                  e.scale = pi / 180.0;
                  e.phase = 270.0;
                  e.bias = 4.0;
                  e.bias2 = 5.0;
              }),
         0.0, 3.0f},
        {"ratio to a bias",
         with(25,
              [](Equation& e) {
                  e.base = 4.0;
                  e.start = 10.0f;
                  e.bias = 2.0;
              }),
         0.5, 18.0f},
        {"ratio wrapped",
         with(26,
              [](Equation& e) {
                  e.base = 4.0;
                  e.start = 10.0f;
                  e.bias = 400.0;
              }),
         0.5, 340.0f},
        {"ratio of the start",
         with(30,
              [](Equation& e) {
                  e.base = 4.0;
                  e.start = 3.0f;
              }),
         0.5, 6.0f},
        {"scaled operand",
         with(14,
              [](Equation& e) {
                  e.bias = 1.0;
                  e.amplitude = 3.0;
                  e.operand_a = constant(2.0f);
              }),
         0.5, 7.0f},
        {"blend of operands",
         with(31,
              [](Equation& e) {
                  e.bias = 6.0;
                  e.operand_a = constant(2.0f);
                  e.operand_b = constant(0.25f);
              }),
         0.5, 3.0f},
        {"blend without an operand starts at its start",
         with(9,
              [](Equation& e) {
                  e.start = 5.0f;
                  e.amplitude = 2.0;
                  e.bias = 1.0;
                  e.phase = 1.0;
              }),
         0.0, 5.0f},
        {"blend from an operand starts at its start",
         with(9,
              [](Equation& e) {
                  e.start = 5.0f;
                  e.amplitude = 2.0;
                  e.phase = 1.0;
                  e.operand_a = constant(-3.0f);
              }),
         0.0, 5.0f},
        {"ease at its start",
         with(36,
              [](Equation& e) {
                  e.start = 4.0f;
                  e.end = 8.0f;
                  e.amplitude = 8.0;
                  e.phase = 0.5;
              }),
         0.0, 4.0f},
        {"ease half way",
         with(36,
              [](Equation& e) {
                  e.start = 4.0f;
                  e.end = 8.0f;
                  e.amplitude = 8.0;
                  e.phase = 0.5;
              }),
         0.5, 8.0f},
        // A shake of 3 down from 12: at u = 0.97 the ease stands at 12 - 3.0094 (its slope at the
        // end points back), past the game's 9; the frame holds 9.
        {"ease near its end holds at the game's value",
         with(36,
              [](Equation& e) {
                  e.start = 12.0f;
                  e.end = 9.0f;
                  e.amplitude = -1.0;
                  e.phase = 3.0;
              }),
         0.97, 9.0f},
        {"counter turn from its start",
         with(33,
              [](Equation& e) {
                  e.start = 350.0f;
                  e.rate = 20.0;
                  e.base = 1.0;
              }),
         0.5, 0.0f},
        // No ratio, or a negative one: the turn never starts.
        {"counter turn without a ratio stays at its start",
         with(33,
              [](Equation& e) {
                  e.start = 350.0f;
                  e.rate = 20.0;
                  e.base = 0.0;
              }),
         0.5, 350.0f},
        {"counter turn with a negative ratio stays at its start",
         with(33,
              [](Equation& e) {
                  e.start = 350.0f;
                  e.rate = 20.0;
                  e.base = -0.5;
              }),
         0.5, 350.0f},
    };
    for (const SpotCase& c : cases) {
        EXPECT_EQ(bits(c.equation.evaluate(c.u)), bits(c.expected)) << c.what;
    }
}

// The trigonometric kinds on one set of coefficients; the expected bits come from
// tools/enemy_equation_spot_values.py, which does each step as the kinds are defined.
TEST(EnemyEquation, TrigonometricKinds) {
    struct Case {
        const char* what;
        std::uint32_t kind;
        double u;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"pitch aim", 4, 0.4, 0x41AC2260},
        {"two-piece wave, first piece", 5, 0.4, 0x402E0BAF},
        {"two-piece wave, second piece", 5, 0.8, 0xBDD20B44},
        {"sine of an operand", 10, 0.4, 0x3FF8E86A},
        {"turning step", 11, 0.4, 0x40F4D511},
        {"wrapped wave", 22, 0.4, 0x402E0BAF},
        {"cosine wave", 21, 0.4, 0x40517156},
        {"turning operand", 24, 0.4, 0x412A6A88},
        {"sine of a sine", 28, 0.4, 0x401D7559},
        {"cosine of an operand", 35, 0.4, 0x406D91BA},
    };
    for (const Case& c : cases) {
        Equation e;
        e.kind = c.kind;
        e.phase = 30.0;
        e.rate = 15.0;
        e.scale = std::acos(-1.0) / 180.0;
        e.amplitude = 2.5;
        e.bias = 1.25;
        e.amplitude2 = 0.75;
        e.bias2 = -0.5;
        e.switch_point = 40.0;
        e.switch_shift = 10.0;
        e.start = 7.0f;
        e.operand_a = constant(10.0f);
        e.operand_b = constant(4.0f);
        e.operand_c = constant(3.0f);
        EXPECT_EQ(bits(e.evaluate(c.u)), c.expected) << c.what;
    }
}

// The wave whose amplitude steps each tick, from the tick's start to the game's end; the expected
// bits come from the second table of tools/enemy_equation_spot_values.py. Where the sine peaks on
// the tick while the amplitude shrinks, the plain product passes the game's end (-86.05 before
// -86.0001); where the amplitude grows past a peak inside the tick, it passes the end too.
TEST(EnemyEquation, SteppedAmplitudeWaveStaysWithinWhatItsTickReaches) {
    struct Case {
        const char* what;
        double phase;
        double rate;
        double amplitude;
        double amplitude2;
        double bias;
        std::uint32_t end;
        double u;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"growing wave", 30.0, 15.0, 2.5, 0.75, 1.25, 0x40631406, 0.4, 0x403C6E9D},
        {"shrinking onto its peak", 240.0, 30.0, 37.0, -1.0, -50.0, 0xC2AC0011, 0.9, 0xC2ABEB57},
        {"growing over its peak", 60.0, 60.0, 4.0, 2.0, 0.5, 0x40B646E1, 0.7, 0x40B646E1},
    };
    for (const Case& c : cases) {
        Equation e;
        e.kind = 8;
        e.phase = c.phase;
        e.rate = c.rate;
        e.scale = std::acos(-1.0) / 180.0;
        e.amplitude = c.amplitude;
        e.amplitude2 = c.amplitude2;
        e.bias = c.bias;
        e.end = std::bit_cast<float>(c.end);
        EXPECT_EQ(bits(e.evaluate(c.u)), c.expected) << c.what;
    }
}

// The aim of the previous tick reads its operands one tick back.
TEST(EnemyEquation, PreviousAimReadsItsOperandsOneTickBack) {
    Equation target = native_enemy_constant_equation(0x80300000, 0.0f);
    target.rate = 1.0;
    Equation aim;
    aim.kind = 6;
    aim.bias = 1.0;
    aim.amplitude = 1.0;
    aim.scale = std::acos(-1.0) / 180.0;
    aim.operand_a = std::make_shared<const Equation>(target);
    aim.operand_b = constant(0.0f);
    Equation now = aim;
    now.kind = 3;
    // atan2(1 - x, 1) in degrees: x = -1 a tick back (63.43495 degrees), x = 0 now (45).
    EXPECT_EQ(bits(aim.evaluate(0.0)), 0x427DBD63u);
    EXPECT_EQ(bits(now.evaluate(0.0)), bits(45.0f));
}

TEST(EnemyRotationSum, EqualsTheExplicitSumAtWholeTicks) {
    struct Case {
        double theta, delta, a, b;
    };
    const Case cases[] = {{0.4, 3e-5, 2.0, 0.5},  {-1.2, -5e-5, 1.0, -0.3}, {0.0, 0.3, 1.5, 0.0},
                          {2.0, 2.5, -0.7, 1.25}, {0.3, 7.0, 1.0, 1.0},     {1.0, -3.0, 0.5, -2.0}};
    for (const Case& c : cases) {
        std::complex<double> explicit_sum{};
        for (int u = 1; u <= 6; ++u) {
            explicit_sum += (c.a + c.b * u) * std::polar(1.0, c.theta + u * c.delta);
            const std::complex<double> sum = native_enemy_rotation_sum(c.theta, c.delta, u, c.a, c.b);
            EXPECT_NEAR(sum.real(), explicit_sum.real(), 1e-12) << "delta " << c.delta << " u " << u;
            EXPECT_NEAR(sum.imag(), explicit_sum.imag(), 1e-12) << "delta " << c.delta << " u " << u;
        }
    }
}

TEST(EnemyRotationSum, NoTicksAndNoTurn) {
    EXPECT_EQ(native_enemy_rotation_sum(0.3, 0.5, 0.0, 2.0, 1.0), std::complex<double>{});
    // With no turn: (a·u + b·u(u + 1)/2)·e^{iθ}; at u = 0.5, 2·0.5 + 1·0.375 = 1.375.
    const std::complex<double> straight = native_enemy_rotation_sum(0.0, 0.0, 0.5, 2.0, 1.0);
    EXPECT_EQ(straight, std::complex<double>(1.375, 0.0));
}

// Without a ratio the value blends from bias2 to the wave across the one tick it is made for.
TEST(EnemyFilteredWave, FollowsItsRecurrenceAtWholeTicks) {
    struct Case {
        double base;
        int ticks;
    };
    for (const auto [base, ticks] : {Case{0.0, 1}, Case{0.6, 6}, Case{-0.4, 6}}) {
        Equation e;
        e.kind = 32;
        e.phase = 0.7;
        e.rate = 0.45;
        e.scale = 1.3;
        e.amplitude = 2.5;
        e.bias = -1.0;
        e.bias2 = 4.0;
        e.base = base;
        double value = e.bias2;
        EXPECT_NEAR(e.filtered_wave_sum(0.0), value, 1e-12) << base;
        for (int n = 0; n < ticks; ++n) {
            value = base * value +
                    (1.0 - base) * (e.amplitude * std::sin(e.scale * e.phase + (n + 1) * e.scale * e.rate) + e.bias);
            EXPECT_NEAR(e.filtered_wave_sum(n + 1), value, 1e-12) << "base " << base << " tick " << n + 1;
        }
        // The change made in the tick that ends at u = 0.
        EXPECT_EQ(bits(e.evaluate(0.0)), bits(static_cast<float>(e.bias2 - e.filtered_wave_sum(-1.0)))) << base;
    }
}

// Kind 17 follows another record's axis; kind 0 its height plus a wave.
TEST(EnemyEquation, FollowsTheReferenceRecord) {
    Period followed;
    followed.identity.object = 0x804B34B8;
    followed.output_position = {10.0f, 20.0f, 30.0f};
    followed.end_velocity = {2.0f, 4.0f, 8.0f};
    followed.end_position = {12.0f, 24.0f, 38.0f};
    Equation follow;
    follow.kind = 17;
    follow.selector = 2;
    follow.reference = native_enemy_period_snapshot(followed);
    // 30 + 8·0.5 at u = 0.5, with no displacement over the tick recorded.
    EXPECT_EQ(bits(follow.evaluate(0.5)), bits(34.0f));
    Equation height = follow;
    height.kind = 0;
    height.bias = 1.0;
    height.time_offset = 0.25;
    // 20 + 4·0.75, plus the bias; no wave.
    EXPECT_EQ(bits(height.evaluate(0.5)), bits(24.0f));
}

}  // namespace enemy_equation_test
