#include "native/enemies/enemy_sums.h"
#include "native/enemies/enemy_flight_sums.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <complex>
#include <cstring>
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
