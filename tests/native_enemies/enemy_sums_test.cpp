#include "native/enemies/enemy_sums.h"
#include "native/enemies/enemy_flight_sums.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace enemy_sums_test {

using namespace velm::native_enemy;

const double kPi = std::acos(-1.0);

void expect_close(Complex actual, Complex expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual.real(), expected.real(), tolerance) << what;
    EXPECT_NEAR(actual.imag(), expected.imag(), tolerance) << what;
}

Complex turn(double angle) { return std::polar(1.0, angle); }

struct ReferenceRow {
    const char* name;
    std::vector<double> in;
    double real;
    double imag;
};

// Figures of tools/enemy_sum_reference.py at fractional tick fractions.
const ReferenceRow kReference[] = {
#include "enemy_sum_reference.inc"
};

Complex evaluate_reference_row(const ReferenceRow& row) {
    const std::vector<double>& x = row.in;
    const std::string name = row.name;
    if (name == "chirp") {
        return native_enemy_chirp_rotation_sum(x[0], x[1], x[2], x[3], x[4], x[5], native_enemy_rotation_sum);
    }
    if (name == "spiral") {
        return native_enemy_spiral_sum({x[0], x[1]}, x[2], x[3], x[4]);
    }
    if (name == "decaying") {
        return native_enemy_decaying_rotation_sum(x[0], x[1], x[2], x[3], x[4]);
    }
    if (name == "wave_speed") {
        return native_enemy_wave_speed_rotation_sum(x[0], x[1], x[2], x[3], x[4], x[5], x[6]);
    }
    if (name == "exponential") {
        const ExponentialFlight flight{x[0], x[1], x[2], x[3], x[4]};
        return native_enemy_exponential_angle_sum(flight, x[5], x[6], x[7], x[8], x[9]);
    }
    if (name == "mixed") {
        const MixedFlight flight{x[0], x[1], x[2], x[3], x[4], x[5], x[6]};
        return native_enemy_mixed_angle_sum(flight, x[7], x[8], x[9], x[10], x[11]);
    }
    const DoubleModulation flight{x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7]};
    return native_enemy_double_modulation_sum(flight, x[8], x[9], x[10], x[11], x[12], native_enemy_rotation_sum);
}

TEST(EnemySums, MatchTheHighPrecisionReferenceAtFractionalTicks) {
    for (const ReferenceRow& row : kReference) {
        expect_close(evaluate_reference_row(row), {row.real, row.imag}, 1e-13, row.name);
    }
}

// At whole ticks each closed form is the sum of its ticks, stepped one by one.
TEST(EnemySums, EqualTheirExplicitLoopsAtWholeTicks) {
    for (int u = 0; u <= 4; ++u) {
        const std::string at = " at u = " + std::to_string(u);
        Complex chirp{}, spiral{}, small_spiral{}, decaying{}, wave{};
        const Complex z{-0.2, 0.6}, small_z{4e-5, -6e-5};
        const double theta = 0.3, delta = 0.7, c = 0.05, a = 2.0, b = 0.5;
        const Equation speed = [] {
            Equation e;
            e.kind = 20;
            e.phase = 10.0;
            e.rate = 25.0;
            e.scale = std::acos(-1.0) / 180.0;
            e.amplitude = 1.5;
            e.bias = 3.0;
            return e;
        }();
        for (int k = 1; k <= u; ++k) {
            chirp += (a + b * k) * turn(theta + k * delta + c * k * (k - 1) / 2.0);
            spiral += (a + b * k) * std::exp(static_cast<double>(k) * z);
            small_spiral += (a + b * k) * std::exp(static_cast<double>(k) * small_z);
            decaying += -1.5 * std::pow(0.8, k) * turn(theta + k * delta);
            wave += (speed.bias + speed.amplitude * std::sin(speed.scale * (speed.phase + k * speed.rate))) *
                    turn(theta + k * delta);
        }
        expect_close(native_enemy_chirp_rotation_sum(theta, delta, c, u, a, b, native_enemy_rotation_sum), chirp, 1e-11,
                     "chirp" + at);
        expect_close(native_enemy_spiral_sum(z, u, a, b), spiral, 1e-12, "spiral" + at);
        expect_close(native_enemy_spiral_sum(small_z, u, a, b), small_spiral, 1e-12, "small spiral" + at);
        expect_close(native_enemy_decaying_rotation_sum(theta, delta, 0.8, u, -1.5), decaying, 1e-12, "decaying" + at);
        expect_close(native_enemy_wave_speed_rotation_sum(theta, delta, u, speed), wave, 1e-12, "wave speed" + at);
    }
}

struct WholeTickRow {
    double theta, delta, c;
    int u;
    double a, b;
    std::uint64_t real_bits, imag_bits;
};

// The ticks summed one by one at 60 digits by chirp_whole_ticks_reference.py beside this file:
// steps over the whole range [-pi, pi], the step's growth up to 0.6 either way.
const WholeTickRow kChirpWholeTicks[] = {
    {-1.0, -3.141592653589793, -0.6, 1, 1.5, -0.375, 0xBFE3736D11ABA75Eu, 0x3FEE4AFF20EA2E8Bu},
    {-0.65, -3.141592653589793, -0.6, 2, 1.625, -0.125, 0xBFE8567C938EBFB8u, 0xBFD969AA15F3ED40u},
    {-0.30000000000000004, -3.141592653589793, -0.6, 3, 1.75, 0.125, 0x3FE0CAD9A911E363u, 0x3FEA4BE93378126Au},
    {0.04999999999999982, -3.141592653589793, -0.6, 4, 1.875, -0.375, 0xBFE7FBF9AC017EDEu, 0x3FCCA9AD5B5211E3u},
    {0.3999999999999999, -3.141592653589793, 0.25, 1, 2.0, -0.125, 0xBFFBA1BF995DE8C8u, 0xBFE75D773A98B0F4u},
    {0.75, -3.141592653589793, 0.25, 2, 1.5, 0.125, 0xBFCF29DF9B362980u, 0x3FD75AB4AAB11C57u},
    {1.0999999999999996, -3.141592653589793, 0.25, 3, 1.625, -0.375, 0xBFCE68AAB33A1D5Du, 0xBFE7B55C8FD1D7B9u},
    {-1.0, -3.141592653589793, 0.25, 4, 1.75, -0.125, 0xBF901CA86C288E3Eu, 0x3FF48CE15418E8C4u},
    {-0.65, -3.141592653589793, 0.6, 1, 1.875, 0.125, 0xBFF97984BAF498C2u, 0x3FF35DAFE193D7AAu},
    {-0.30000000000000004, -3.141592653589793, 0.6, 2, 2.0, -0.375, 0xBFD6ED965F23474Eu, 0x3FEB3017873C6BABu},
    {0.04999999999999982, -3.141592653589793, 0.6, 3, 1.5, -0.125, 0xBFB1717B20D475C4u, 0xBFD931F00B9B2F94u},
    {0.3999999999999999, -3.141592653589793, 0.6, 4, 1.625, 0.125, 0xBFE9F1E9AFCD4422u, 0xC002A1A1EAA79C61u},
    {0.75, -2.3, -0.6, 1, 1.75, -0.375, 0x3F9D47743F5F0CD5u, 0xBFF5FEC83BA1D4D7u},
    {1.0999999999999996, -2.3, -0.6, 2, 1.875, -0.125, 0xBFD3329759F0FE65u, 0xBFD3499D67FB1FD5u},
    {-1.0, -2.3, -0.6, 3, 2.0, 0.125, 0xC001226385308080u, 0x3FF2AE753478EBFCu},
    {-0.65, -2.3, -0.6, 4, 1.5, -0.375, 0xBFE98648A1DA3451u, 0x3FB294BAA7523536u},
    {-0.30000000000000004, -2.3, 0.25, 1, 1.625, -0.125, 0xBFF490B978E0B753u, 0xBFE8BE7B1970C89Bu},
    {0.04999999999999982, -2.3, 0.25, 2, 1.75, 0.125, 0xBFFFABB861A93C6Fu, 0x3FD7E6844D76D2D9u},
    {0.3999999999999999, -2.3, 0.25, 3, 1.875, -0.375, 0xBFE3B674DCB0F06Au, 0xBFCCC177E22F7462u},
    {0.75, -2.3, 0.25, 4, 2.0, -0.125, 0x3FE5C05E864D1A2Du, 0xBFE8B59F4A4B6A1Cu},
    {1.0999999999999996, -2.3, 0.6, 1, 1.5, 0.125, 0x3FE2D7B4D87052F9u, 0xBFF83BA6F3B565B0u},
    {-1.0, -2.3, 0.6, 2, 1.625, -0.375, 0xBFEF8E8096A1DDE7u, 0x3FF094714B3EDCFCu},
    {-0.65, -2.3, 0.6, 3, 1.75, -0.125, 0xBFE026163E3844AFu, 0x3FFE2F3899B4DE90u},
    {-0.30000000000000004, -2.3, 0.6, 4, 1.875, 0.125, 0x3FF10BA6ABB5B1D0u, 0x400C57186BC02DBFu},
    {0.04999999999999982, -0.4, -0.6, 1, 2.0, -0.375, 0x3FF86C76FB9B4AA4u, 0xBFE1D4A7D63E5894u},
    {0.3999999999999999, -0.4, -0.6, 2, 1.5, -0.125, 0x4000672C84E8920Bu, 0xBFF0D454D965A816u},
    {0.75, -0.4, -0.6, 3, 1.625, 0.125, 0x3FFE15594EF7BDC9u, 0xC000B9F53701449Fu},
    {1.0999999999999996, -0.4, -0.6, 4, 1.75, -0.375, 0x3FFA94688FE7D0A2u, 0x3FCA095DC4AD54D8u},
    {-1.0, -0.4, 0.25, 1, 1.875, -0.125, 0x3FD3094C4490EC26u, 0xBFFB97B4235C44E2u},
    {-0.65, -0.4, 0.25, 2, 2.0, 0.125, 0x3FFDF658F389EC61u, 0xC00F85DCAB1C0135u},
    {-0.30000000000000004, -0.4, 0.25, 3, 1.5, -0.375, 0x3FFA13BC31339782u, 0xBFF8B37C5315C97Cu},
    {0.04999999999999982, -0.4, 0.25, 4, 1.625, -0.125, 0x40139007F6965AA7u, 0xBFFB7703C287B8DBu},
    {0.3999999999999999, -0.4, 0.6, 1, 1.75, 0.125, 0x3FFE000000000000u, 0xBCAE000000000000u},
    {0.75, -0.4, 0.6, 2, 1.875, -0.375, 0x4002F1F82F5CC393u, 0x3FF1A34E8FAEAEEBu},
    {1.0999999999999996, -0.4, 0.6, 3, 2.0, -0.125, 0x4002800CB5C295C7u, 0x4010C2C001B695D9u},
    {-1.0, -0.4, 0.6, 4, 1.5, 0.125, 0x400DBE4B16107127u, 0xC0023CB4C0C126B6u},
    {-0.65, 0.05, -0.6, 1, 1.625, -0.375, 0x3FF081B7E5AD38EDu, 0xBFE695F05D8E91AFu},
    {-0.30000000000000004, 0.05, -0.6, 2, 1.75, -0.125, 0x4004F4D2D435C218u, 0xBFF7A62815515F76u},
    {0.04999999999999982, 0.05, -0.6, 3, 1.875, 0.125, 0x400EB3BB406A618Cu, 0xC007CA1665EB9F7Fu},
    {0.3999999999999999, 0.05, -0.6, 4, 2.0, -0.375, 0x4003E73437D01021u, 0xBFD468C3BCF28593u},
    {0.75, 0.05, 0.25, 1, 1.5, -0.125, 0x3FEEA7B451DC318Bu, 0x3FEF904C8BC7FE5Au},
    {1.0999999999999996, 0.05, 0.25, 2, 1.625, 0.125, 0x3FEE1AFF9D0A5EF6u, 0x400BAB5D251BBAF1u},
    {-1.0, 0.05, 0.25, 3, 1.75, -0.375, 0x4001BE0128F0222Eu, 0xBFFC9392BC6A3C32u},
    {-0.65, 0.05, 0.25, 4, 1.875, -0.125, 0x40148982C764B7AEu, 0x3FB8709AC6EE6177u},
    {-0.30000000000000004, 0.05, 0.6, 1, 2.0, 0.125, 0x400078B4F4BAE6C6u, 0xBFE0D2CEE1212368u},
    {0.04999999999999982, 0.05, 0.6, 2, 1.5, -0.375, 0x3FFAB0BA36CE79C8u, 0x3FE3F40DA5AF53D9u},
    {0.3999999999999999, 0.05, 0.6, 3, 1.625, -0.125, 0x3FF1891C019D7154u, 0x40062339CFFC765Au},
    {0.75, 0.05, 0.6, 4, 1.75, 0.125, 0xBFE79A5F16A34C9Cu, 0x400025616B03542Fu},
    {1.0999999999999996, 1.7, -0.6, 1, 1.875, -0.375, 0xBFF69D0399819437u, 0x3FE014559A866C59u},
    {-1.0, 1.7, -0.6, 2, 2.0, -0.125, 0x3FF0956744258890u, 0x40074C10DA1B95A7u},
    {-0.65, 1.7, -0.6, 3, 1.5, 0.125, 0xBFFCD62D98FE4047u, 0x400E12D3B8DD33B6u},
    {-0.30000000000000004, 1.7, -0.6, 4, 1.625, -0.375, 0xBFF1ADB3C0C314EEu, 0x3FFDB1EFABCA8368u},
    {0.04999999999999982, 1.7, 0.25, 1, 1.75, -0.125, 0xBFD2899F7BFC2DBAu, 0x3FF99569141039D9u},
    {0.3999999999999999, 1.7, 0.25, 2, 1.875, 0.125, 0xC00288570964AF05u, 0x3FAA02CB4D26B1D8u},
    {0.75, 1.7, 0.25, 3, 2.0, -0.375, 0xBFE9BD23CB75AC46u, 0x3FBE952CFF93C165u},
    {1.0999999999999996, 1.7, 0.25, 4, 1.5, -0.125, 0xBFF5D3DE862D6A52u, 0xBFB1642F7FF6577Bu},
    {-1.0, 1.7, 0.6, 1, 1.625, 0.125, 0x3FF56A63884BA9E0u, 0x3FF209C09C1D5681u},
    {-0.65, 1.7, 0.6, 2, 1.75, -0.375, 0xBFD2D4327A0F417Cu, 0x3FEF8BB6D9D177EAu},
    {-0.30000000000000004, 1.7, 0.6, 3, 1.875, -0.125, 0x3FD60E661B7D36B6u, 0x3FF54B39756E3251u},
    {0.04999999999999982, 1.7, 0.6, 4, 2.0, 0.125, 0xBFF318B9551DBB7Bu, 0xBFD67D057CB55690u},
    {0.3999999999999999, 3.141592653589793, -0.6, 1, 1.5, -0.375, 0xBFF0943FC26B8BACu, 0xBFDC09C24650D454u},
    {0.75, 3.141592653589793, -0.6, 2, 1.625, -0.125, 0x3FD0C50C98859DFAu, 0xBFEA24B4B9BA5D12u},
    {1.0999999999999996, 3.141592653589793, -0.6, 3, 1.75, 0.125, 0xBFE70F4BE9371F33u, 0x3FE50481252AE294u},
    {-1.0, 3.141592653589793, -0.6, 4, 1.875, -0.375, 0xBFC6DF6C941A000Eu, 0x3FE85EB60A37B735u},
    {-0.65, 3.141592653589793, 0.25, 1, 2.0, -0.125, 0xBFF7E1EC6F454F35u, 0x3FF227D4E37A9A31u},
    {-0.30000000000000004, 3.141592653589793, 0.25, 2, 1.5, 0.125, 0x3FC90293DAEA412Cu, 0x3FD922ED5FA790A2u},
    {0.04999999999999982, 3.141592653589793, 0.25, 3, 1.625, -0.375, 0xBFE8590FB7825A9Eu, 0xBFC4CF275269070Au},
    {0.3999999999999999, 3.141592653589793, 0.25, 4, 1.75, -0.125, 0xBFF44B4976AEACA5u, 0x3FC9F5557568F963u},
    {0.75, 3.141592653589793, 0.6, 1, 1.875, 0.125, 0xBFF769FEC6552120u, 0xBFF5CFFC16BF8F0Du},
    {1.0999999999999996, 3.141592653589793, 0.6, 2, 2.0, -0.375, 0xBFECBDA3A1F4C0C9u, 0xBFCAB46B3B390947u},
    {-1.0, 3.141592653589793, 0.6, 3, 1.5, -0.125, 0xBFD8064C9C0C517Eu, 0xBFC181DFA09AB602u},
    {-0.65, 3.141592653589793, 0.6, 4, 1.625, 0.125, 0xC003637EF1F3B3ADu, 0xBFDD27263C5E9CF0u},
};

TEST(EnemySums, ChirpIsItsTicksAtWholeTicksOverTheWholeStepRange) {
    for (const WholeTickRow& r : kChirpWholeTicks) {
        const Complex expected{std::bit_cast<double>(r.real_bits), std::bit_cast<double>(r.imag_bits)};
        const Complex sum =
            native_enemy_chirp_rotation_sum(r.theta, r.delta, r.c, r.u, r.a, r.b, native_enemy_rotation_sum);
        EXPECT_LE(std::abs(sum - expected), 1e-12 * std::abs(expected))
            << "delta " << r.delta << " c " << r.c << " u " << r.u << ": " << sum << " against " << expected;
    }
}

struct SpiralTicksRow {
    Complex z;
    int n;
    double b, c;
    std::uint64_t real_bits, imag_bits;
};

// The ticks summed one by one at 60 digits by spiral_whole_ticks_reference.py beside this file:
// steps of modulus 1e-4 to 1e-3, where the closed form's 1 - e^z keeps few of its digits.
const SpiralTicksRow kSpiralWholeTicks[] = {
    {{0.000115, 0.0}, 15, 2.0, 0.5, 0x405686556D43A668u, 0x0000000000000000u},
    {{0.0001, 0.0}, 1, 1.5, -0.25, 0x3FF40083141C1A61u, 0x0000000000000000u},
    {{-0.0003, 0.0002}, 7, -1.25, 0.75, 0x40287540D7812295u, 0x3F8C9F0CE03C6D7Fu},
    {{0.0, 0.0009}, 20, 3.5, -0.125, 0x4045DFC3D992C7CCu, 0x3FD5ABE791A2AFBDu},
    {{0.0006, -0.0005}, 2, 0.625, 1.375, 0x401585607AAB9C2Fu, 0xBF71F065E225D62Au},
    {{-0.00025, -0.00075}, 32, 1.75, 0.0625, 0x4056252E54B07F60u, 0xBFF38E126D3D7867u},
    {{0.0007, 0.0007}, 64, -0.5, 2.25, 0x40B2B414ECD5B75Du, 0x40621E3E5B50F6B9u},
    {{-0.000999, 0.0}, 11, 4.0, -3.0, 0xC063181682E97435u, 0x0000000000000000u},
    {{0.0, -0.00012}, 3, 0.0, 1.0, 0x4017FFFFEE9AFA5Bu, 0xBF5B866E3BE8635Au},
};

TEST(EnemySums, SpiralOfASmallStepIsItsTicksAtWholeTicks) {
    for (const SpiralTicksRow& r : kSpiralWholeTicks) {
        const Complex sum = native_enemy_spiral_sum(r.z, r.n, r.b, r.c);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sum.real()), r.real_bits) << r.z << " over " << r.n << ": " << sum;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sum.imag()), r.imag_bits) << r.z << " over " << r.n << ": " << sum;
    }
}

// The part of a tick continues the whole ticks before it and reaches the next one without a jump.
TEST(EnemySums, ChirpRunsIntoEachWholeTickFromBelow) {
    for (const double delta : {-kPi, 2.9}) {
        for (int u = 1; u <= 4; ++u) {
            const auto sum = [&](double at) {
                return native_enemy_chirp_rotation_sum(0.2, delta, 0.6, at, 1.5, 0.25, native_enemy_rotation_sum);
            };
            const Complex at_tick = sum(u);
            EXPECT_LT(std::abs(sum(u - 1e-9) - at_tick), 1e-8) << delta << " " << u;
        }
    }
}

TEST(EnemySums, ChirpBeyondItsTicksThrows) {
    for (const double u : {65.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(native_enemy_chirp_rotation_sum(0.2, 0.5, 0.1, u, 1.0, 0.0, native_enemy_rotation_sum),
                     std::logic_error);
    }
}

TEST(EnemySums, DegenerateSteps) {
    // No growth of the step: the plain rotation sum itself.
    for (const double u : {0.0, 0.37, 1.0}) {
        EXPECT_EQ(native_enemy_chirp_rotation_sum(0.3, 0.7, 0.0, u, 2.0, 0.5, native_enemy_rotation_sum),
                  native_enemy_rotation_sum(0.3, 0.7, u, 2.0, 0.5));
    }
    EXPECT_EQ(native_enemy_chirp_rotation_sum(0.3, 0.7, 0.2, 0.0, 2.0, 0.5, native_enemy_rotation_sum), Complex{});
    EXPECT_EQ(native_enemy_spiral_sum({0.3, 0.2}, 0.0, 2.0, 0.5), Complex{});
    // No turn and no growth: b·n + c·n(n + 1)/2.
    EXPECT_EQ(native_enemy_spiral_sum({}, 0.5, 2.0, 1.0), Complex(1.375, 0.0));
    // A ratio of 1 without a turn: the geometric factor is the fraction itself.
    EXPECT_EQ(native_enemy_decaying_rotation_sum(0.0, 0.0, 1.0, 0.25, 3.0), Complex(0.75, 0.0));
}

TEST(EnemyBessel, MatchesTheLibraryInsideItsRange) {
    for (int n = 0; n <= 16; ++n) {
        for (const double x : {0.0, 1e-3, 0.5, 1.0, 2.0, 3.0, kPi}) {
            EXPECT_NEAR(native_enemy_bessel_j(n, x), std::cyl_bessel_j(static_cast<double>(n), x), 1e-14)
                << "J_" << n << "(" << x << ")";
            EXPECT_EQ(native_enemy_bessel_j(n, -x), (n % 2 == 0 ? 1.0 : -1.0) * native_enemy_bessel_j(n, x));
        }
    }
    EXPECT_EQ(native_enemy_bessel_j(0, 0.0), 1.0);
    EXPECT_EQ(native_enemy_bessel_j(3, 0.0), 0.0);
}

TEST(EnemyBessel, RefusesAmplitudesPastPi) {
    for (const double x : {kPi + 2e-9, -kPi - 2e-9, std::nan(""), HUGE_VAL}) {
        try {
            native_enemy_bessel_j(1, x);
            ADD_FAILURE() << x;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Unreviewed enemy angular modulation amplitude");
        }
    }
}

int counted_rotation_calls = 0;
Complex counted_rotation(double theta, double delta, double u, double a, double b) {
    ++counted_rotation_calls;
    return native_enemy_rotation_sum(theta, delta, u, a, b);
}

TEST(EnemySideband, OneTickIsTheModulatedStep) {
    const ModulatedFlight flight{0.4, -0.3, 0.6, 0.5, 0.2, 0.9, 0.35};
    const double a = 2.0, b = 0.5;
    const double m = std::sin(flight.phase + flight.step);
    const double heading = flight.heading + flight.heading_step + flight.heading_amplitude * m;
    const double pitch = flight.pitch + flight.pitch_amplitude * m;
    const double expected[] = {(a + b) * std::sin(heading) * std::cos(pitch), -(a + b) * std::sin(pitch),
                               (a + b) * std::cos(heading) * std::cos(pitch)};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(native_enemy_xyz_of_modulated_flight(flight, axis, 1.0, a, b, native_enemy_rotation_sum),
                    expected[axis], 1e-13)
            << axis;
    }
}

TEST(EnemySideband, RefusesWhatLiesOutsideOneTick) {
    const auto sum = [](double theta, double u) {
        return native_enemy_sideband_sum([](double, double) { return Complex{1.0, 0.0}; }, theta, 0.5, 0.1, 0.2, u);
    };
    for (const double u : {1.0000001, -1e-300}) {
        try {
            sum(0.0, u);
            ADD_FAILURE() << u;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Enemy modulation outside one Source period");
        }
    }
    // No ticks: nothing else is looked at.
    EXPECT_EQ(sum(std::nan(""), 0.0), Complex{});
    EXPECT_EQ(sum(std::nan(""), -0.0), Complex{});
    counted_rotation_calls = 0;
    EXPECT_THROW(native_enemy_xyz_of_modulated_flight({}, 3, 0.5, 1.0, 0.0, counted_rotation), std::logic_error);
    EXPECT_EQ(counted_rotation_calls, 0);
}

TEST(EnemyDoubleModulation, ReducesToTheSingleModulations) {
    const double u = 0.45, a = 2.0, b = 0.3;
    const DoubleModulation heading_only{0.3, -0.2, 0.8, 0.0, 0.4, 0.5, -0.3, 0.7};
    const Complex single = native_enemy_sideband_sum(
        [&](double theta, double step) { return native_enemy_rotation_sum(theta, step, u, a, b); }, 0.3 + 0.2, 0.8, 0.4,
        0.5, u);
    EXPECT_EQ(native_enemy_double_modulation_sum(heading_only, 1.0, -1.0, u, a, b, native_enemy_rotation_sum), single);
    const DoubleModulation steady{0.3, -0.2, 0.0, 0.0, 0.4, 0.5, -0.3, 0.7};
    EXPECT_EQ(native_enemy_double_modulation_sum(steady, 1.0, 1.0, u, a, b, native_enemy_rotation_sum),
              native_enemy_rotation_sum(0.3 + -0.2, 0.0, u, a, b));
}

TEST(EnemyDoubleModulation, Refusals) {
    const double nan = std::nan("");
    const DoubleModulation broken{nan, nan, nan, nan, nan, nan, nan, nan};
    EXPECT_EQ(native_enemy_double_modulation_sum(broken, 1.0, 1.0, 0.0, 1.0, 0.0, native_enemy_rotation_sum),
              Complex{});
    const DoubleModulation flight{0.3, -0.2, 0.8, 0.6, 0.4, 0.5, -0.3, 0.7};
    EXPECT_THROW(native_enemy_double_modulation_sum(flight, 1.0, 1.0, 1.0000001, 1.0, 0.0, native_enemy_rotation_sum),
                 std::logic_error);
    const DoubleModulation wide{0.0, 0.0, 0.0, 3.5, 0.0, 0.5, 0.0, 0.7};
    try {
        native_enemy_double_modulation_sum(wide, 1.0, 1.0, 0.5, 1.0, 0.0, native_enemy_rotation_sum);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unreviewed enemy angular modulation amplitude");
    }
}

TEST(EnemySidebandTable, CachedPerThread) {
    const SidebandTable& first = native_enemy_sideband_table(0.5, 0.7, 0.45, 2.0, 0.3, native_enemy_rotation_sum);
    EXPECT_EQ(&native_enemy_sideband_table(0.5, 0.7, 0.45, 2.0, 0.3, native_enemy_rotation_sum), &first);
    // Entry [i][j] is the rotation at n(j)·ω2 + n(i)·ω1: i = 3 is +2, j = 2 is -1.
    EXPECT_EQ(first[3][2], native_enemy_rotation_sum(0.0, -1 * 0.7 + 2 * 0.5, 0.45, 2.0, 0.3));
    // A NaN key never matches, so the entry is made again.
    counted_rotation_calls = 0;
    native_enemy_sideband_table(std::nan(""), 0.7, 0.45, 2.0, 0.3, counted_rotation);
    native_enemy_sideband_table(std::nan(""), 0.7, 0.45, 2.0, 0.3, counted_rotation);
    EXPECT_EQ(counted_rotation_calls, 2 * kSidebandCount * kSidebandCount);
    const SidebandTable* other = nullptr;
    std::thread([&] {
        other = &native_enemy_sideband_table(0.5, 0.7, 0.45, 2.0, 0.3, native_enemy_rotation_sum);
    }).join();
    EXPECT_NE(other, &first);
}

// The program's audio device runs on a thread with a small stack, and every thread's stack holds
// the static thread-local storage of the whole program: the cache must not live there.
void* sideband_table_on_a_small_stack(void* table) {
    *static_cast<const SidebandTable**>(table) =
        &native_enemy_sideband_table(0.5, 0.7, 0.45, 2.0, 0.3, native_enemy_rotation_sum);
    return nullptr;
}

TEST(EnemySidebandTable, TheCacheLeavesASmallStackedThreadRoom) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    const SidebandTable* table = nullptr;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, sideband_table_on_a_small_stack, &table), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ((*table)[3][2], native_enemy_rotation_sum(0.0, -1 * 0.7 + 2 * 0.5, 0.45, 2.0, 0.3));
}

// One tick of a geometric flight is its one step: speed a + b along the angles of tick 1.
TEST(EnemyFlightSums, OneTickIsTheStep) {
    const ExponentialFlight exponential{0.4, 0.3, -0.2, 0.9, 0.6};
    const MixedFlight mixed{0.2, 0.8, 0.7, -0.1, 0.5, 0.3, 0.6};
    const double a = 2.0, b = 0.3;
    for (const auto& [w1, w2] : {std::pair{1.0, -1.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
        const double exponential_angle =
            w1 * (exponential.heading + exponential.heading_step) +
            w2 * (exponential.pitch_bias + exponential.pitch_amplitude * exponential.ratio);
        expect_close(native_enemy_exponential_angle_sum(exponential, w1, w2, 1.0, a, b),
                     (a + b) * turn(exponential_angle), 1e-13, "exponential");
        const double mixed_angle = w1 * (mixed.heading_bias + mixed.heading_amplitude * mixed.ratio) +
                                   w2 * (mixed.pitch_bias + mixed.pitch_amplitude * std::sin(mixed.phase + mixed.step));
        expect_close(native_enemy_mixed_angle_sum(mixed, w1, w2, 1.0, a, b), (a + b) * turn(mixed_angle), 1e-13,
                     "mixed");
    }
    const double heading = exponential.heading + exponential.heading_step;
    const double pitch = exponential.pitch_bias + exponential.pitch_amplitude * exponential.ratio;
    const double expected[] = {(a + b) * std::sin(heading) * std::cos(pitch), -(a + b) * std::sin(pitch),
                               (a + b) * std::cos(heading) * std::cos(pitch)};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(native_enemy_xyz_of_exponential_flight(exponential, axis, 1.0, a, b), expected[axis], 1e-13)
            << axis;
        EXPECT_NEAR(native_enemy_exponential_flight_velocity(exponential, axis, 1.0, a, b), expected[axis], 1e-15)
            << axis;
    }
}

TEST(EnemyFlightSums, Refusals) {
    const double nan = std::nan("");
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no throw");
    };
    // No ticks: the parameters are not looked at.
    EXPECT_EQ(native_enemy_exponential_angle_sum({nan, nan, nan, nan, 1.0}, 1.0, 1.0, 0.0, 1.0, 0.0), Complex{});
    EXPECT_EQ(native_enemy_mixed_angle_sum({nan, nan, 1.0, nan, nan, nan, nan}, 1.0, 1.0, 0.0, 1.0, 0.0), Complex{});
    struct Case {
        const char* what;
        ExponentialFlight flight;
        double u;
    };
    for (const Case& c :
         {Case{"ratio of 1", {0.0, 0.0, 0.0, 0.5, 1.0}, 0.5}, Case{"no ratio", {0.0, 0.0, 0.0, 0.5, 0.0}, 0.5},
          Case{"wide pitch", {0.0, 0.0, 0.0, 3.15, 0.5}, 0.5}, Case{"past the tick", {0.0, 0.0, 0.0, 0.5, 0.5}, 1.5}}) {
        EXPECT_EQ(message([&] { native_enemy_exponential_angle_sum(c.flight, 1.0, 1.0, c.u, 1.0, 0.0); }),
                  "Unreviewed exponential enemy pitch")
            << c.what;
    }
    EXPECT_EQ(message([&] {
                  native_enemy_mixed_angle_sum({0.0, 0.5, 1.0, 0.0, 0.5, 0.0, 0.5}, 1.0, 1.0, 0.5, 1.0, 0.0);
              }),
              "Unreviewed mixed enemy angular projection");
    EXPECT_EQ(message([&] {
                  native_enemy_mixed_angle_sum({0.0, 0.5, 0.5, 0.0, 3.5, 0.0, 0.5}, 1.0, 1.0, 0.5, 1.0, 0.0);
              }),
              "Unreviewed enemy angular modulation amplitude");
    EXPECT_EQ(message([&] {
                  native_enemy_xyz_of_exponential_flight({0.0, 0.0, 0.0, 0.5, 1.0}, 3, 0.5, 1.0, 0.0);
              }),
              "Invalid exponential enemy axis");
    EXPECT_EQ(message([&] { native_enemy_modulated_flight_velocity({}, 3, 0.5, 1.0, 0.0); }), "Invalid enemy XYZ axis");
    EXPECT_EQ(message([&] { native_enemy_exponential_flight_velocity({}, 3, 0.5, 1.0, 0.0); }),
              "Invalid exponential enemy axis");
}

TEST(EnemyFlightSums, ModulatedVelocityAtTheFraction) {
    const ModulatedFlight flight{0.4, -0.3, 0.6, 0.5, 0.2, 0.9, 0.35};
    const double u = 0.4;
    const double d = std::sin(flight.step * u + flight.phase);
    const double heading = flight.heading + flight.heading_step * u + flight.heading_amplitude * d;
    const double pitch = flight.pitch + flight.pitch_amplitude * d;
    const double speed = 2.0 + 0.5 * u;
    EXPECT_EQ(native_enemy_modulated_flight_velocity(flight, 1, u, 2.0, 0.5), -speed * std::sin(pitch));
    EXPECT_EQ(native_enemy_modulated_flight_velocity(flight, 2, u, 2.0, 0.5),
              speed * std::cos(pitch) * std::cos(heading));
}

}  // namespace enemy_sums_test
