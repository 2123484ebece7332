// The closed forms of the turning-step sums: chirp, spiral, decaying, wave-speed, and the angular
// modulations by the Jacobi-Anger expansion with their per-thread table cache.

#include "native/enemies/enemy_sums.h"

#include "enemy_spiral_ticks.h"
#include "platform/thread_scratch.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace velm::native_enemy {

namespace {

const double kSumsPi = std::acos(-1.0);
constexpr Complex kSumsI{0.0, 1.0};

// The Euler-Maclaurin corrections run over B_2 .. B_32.
constexpr std::int32_t kBernoulliTerms = 16;
constexpr std::array<double, kBernoulliTerms> kBernoulli{1.0 / 6.0,
                                                         -1.0 / 30.0,
                                                         1.0 / 42.0,
                                                         -1.0 / 30.0,
                                                         5.0 / 66.0,
                                                         -691.0 / 2730.0,
                                                         7.0 / 6.0,
                                                         -3617.0 / 510.0,
                                                         43867.0 / 798.0,
                                                         -174611.0 / 330.0,
                                                         854513.0 / 138.0,
                                                         -236364091.0 / 2730.0,
                                                         8553103.0 / 6.0,
                                                         -23749461029.0 / 870.0,
                                                         8615841276005.0 / 14322.0,
                                                         -7709321041217.0 / 510.0};
constexpr std::int32_t kChirpIntegralTerms = 96;
constexpr std::int32_t kChirpDerivativeTerms = 2 * kBernoulliTerms;
// The chirp's whole ticks are summed one by one; an enemy's sums span about one Source period.
constexpr double kChirpWholeTicks = 64.0;

// Taylor coefficients of e^{i(α·x + β·x²)} at 0: (n + 1)·e_{n+1} = i·(α·e_n + 2β·e_{n−1}).
template <std::size_t N>
std::array<Complex, N> chirp_exponential_coefficients(double alpha, double beta) {
    std::array<Complex, N> e{};
    e[0] = 1.0;
    for (std::size_t n = 0; n + 1 < N; ++n) {
        const Complex previous = n == 0 ? Complex{} : e[n - 1];
        e[n + 1] = kSumsI * (alpha * e[n] + 2.0 * beta * previous) / static_cast<double>(n + 1);
    }
    return e;
}

// Taylor coefficients at the expansion point of (a0 + b·x)·E(x), E given by its coefficients.
template <std::size_t N>
Complex chirp_term_coefficient(const std::array<Complex, N>& e, std::size_t m, double a0, double b) {
    return a0 * e[m] + (m == 0 ? Complex{} : b * e[m - 1]);
}

Complex enemy_unit_polar(double angle) { return {std::cos(angle), std::sin(angle)}; }

// Σ_{k=1..u} (a + b·k)·e^{iφ(k)}, φ(x) = (δ − c/2)·x + (c/2)·x², by the Euler-Maclaurin formula:
// the integral from its power series, the corrections from the derivatives at 0 and at u.
Complex chirp_euler_maclaurin(double delta, double c, double u, double a, double b) {
    const double alpha = delta - c / 2.0;
    const double beta = c / 2.0;
    const auto at_zero = chirp_exponential_coefficients<kChirpIntegralTerms>(alpha, beta);
    Complex integral{};
    double power = u;  // u^{n+1}
    for (std::int32_t n = 0; n < kChirpIntegralTerms; ++n) {
        integral += at_zero[n] * (a * power / (n + 1.0) + b * (power * u) / (n + 2.0));
        power *= u;
    }
    // Around u the exponential is E(u)·e^{i((α + 2βu)·t + β·t²)}.
    const Complex at_end = enemy_unit_polar(alpha * u + beta * u * u);
    const auto shifted = chirp_exponential_coefficients<kChirpDerivativeTerms>(alpha + 2.0 * beta * u, beta);
    const double a_end = a + b * u;
    Complex bracket = integral + (a_end * at_end - a) / 2.0;
    for (std::int32_t j = 1; j <= kBernoulliTerms; ++j) {
        const auto m = static_cast<std::size_t>(2 * j - 1);
        const Complex end_term = at_end * chirp_term_coefficient(shifted, m, a_end, b);
        const Complex start_term = chirp_term_coefficient(at_zero, m, a, b);
        bracket += kBernoulli[j - 1] / (2.0 * j) * (end_term - start_term);
    }
    return bracket;
}

void enemy_check_modulation_period(double u) {
    if (!std::isfinite(u) || u < 0.0 || u > 1.0) {
        throw std::logic_error("Enemy modulation outside one Source period");
    }
}

struct SidebandCacheEntry {
    RotationSum rotation = nullptr;
    std::array<double, 5> key{};
    SidebandTable table{};
};

struct SidebandCache {
    std::array<SidebandCacheEntry, 4> entries{};
    std::uint32_t counter = 0;
};

// On the heap, reached through a pointer: 70 KB of static thread-local storage would come out of the
// stack of every thread the program starts, and the audio device's small-stacked thread would no
// longer start.
SidebandCache& enemy_sideband_cache() {
    thread_local platform::ThreadScratch<SidebandCache> cache;
    return *cache;
}

}  // namespace

Complex native_enemy_chirp_rotation_sum(double theta, double delta, double c, double u, double a, double b,
                                        RotationSum rotation) {
    if (c == 0.0) {
        return rotation(theta, delta, u, a, b);
    }
    if (u == 0.0) {
        return {};
    }
    if (!(u <= kChirpWholeTicks)) {
        throw std::logic_error("Enemy modulation outside one Source period");
    }
    // The whole ticks one by one; the part of a tick after them continues from the last of them.
    const double whole = u >= 1.0 ? std::floor(u) : 0.0;
    Complex sum{};
    for (double k = 1.0; k <= whole; k += 1.0) {
        sum += (a + b * k) * enemy_unit_polar(theta + k * delta + c * k * (k - 1.0) / 2.0);
    }
    const double part = u - whole;
    if (part == 0.0) {
        return sum;
    }
    // From tick n on, the sum is a chirp of its own: its step δ + c·n, turned into the smallest
    // turn between ticks as the plain rotation sum takes its step, its speed a + b·n.
    const double n = whole;
    const double step = std::remainder(delta + c * n, 2.0 * kSumsPi);
    const double speed = a + b * n;
    // The Euler-Maclaurin continuation misses the next tick itself by a small residual; it is
    // shared out in proportion to the part, so that the part of a whole tick is that tick.
    const Complex next_tick = (speed + b) * enemy_unit_polar(step);
    const Complex continued = chirp_euler_maclaurin(step, c, part, speed, b) +
                              part * (next_tick - chirp_euler_maclaurin(step, c, 1.0, speed, b));
    return sum + enemy_unit_polar(theta + n * delta + c * n * (n - 1.0) / 2.0) * continued;
}

Complex native_enemy_spiral_sum(Complex z, double n, double b, double c) {
    if (n == 0.0) {
        return {};
    }
    if (const std::optional<Complex> ticks = native_enemy_spiral_ticks(z, n, b, c)) {
        return *ticks;
    }
    if (std::abs(z) < 1e-4) {
        const double n1 = n + 1.0;
        const std::array<double, 6> powers{
            n,
            n * n1 / 2.0,
            n * n1 * (2.0 * n + 1.0) / 6.0,
            (n * n1 / 2.0) * (n * n1 / 2.0),
            n * n1 * (2.0 * n + 1.0) * (3.0 * n * n + 3.0 * n - 1.0) / 30.0,
            n * n * n1 * n1 * (2.0 * n * n + 2.0 * n - 1.0) / 12.0,
        };
        Complex sum{};
        Complex term = 1.0;  // z^p / p!
        for (std::size_t p = 0; p <= 4; ++p) {
            sum += term * (b * powers[p] + c * powers[p + 1]);
            term *= z / static_cast<double>(p + 1);
        }
        return sum;
    }
    const Complex q = std::exp(z);
    const Complex big_q = std::exp(n * z);
    const Complex geometric = q * (1.0 - big_q) / (1.0 - q);
    return b * geometric + c * (q * (1.0 - big_q) / ((1.0 - q) * (1.0 - q)) - n * q * big_q / (1.0 - q));
}

Complex native_enemy_decaying_rotation_sum(double theta, double delta, double base, double u, double m) {
    const double log_base = std::log(base);
    const Complex q = std::exp(Complex{log_base, delta});
    const Complex factor =
        std::abs(1.0 - q) < 1e-12 ? Complex{u} : (1.0 - std::exp(Complex{u * log_base, u * delta})) / (1.0 - q);
    return factor * q * Complex{m * std::cos(theta), m * std::sin(theta)};
}

Complex native_enemy_wave_speed_rotation_sum(double theta, double delta, double u, double g, double l, double amplitude,
                                             double bias) {
    const Complex difference = native_enemy_rotation_sum(theta + g, delta + l, u, amplitude, 0.0) -
                               native_enemy_rotation_sum(theta - g, delta - l, u, amplitude, 0.0);
    return native_enemy_rotation_sum(theta, delta, u, bias, 0.0) + difference / (2.0 * kSumsI);
}

Complex native_enemy_wave_speed_rotation_sum(double theta, double delta, double u, const Equation& speed) {
    return native_enemy_wave_speed_rotation_sum(theta, delta, u, speed.scale * speed.phase, speed.scale * speed.rate,
                                                speed.amplitude, speed.bias);
}

double native_enemy_bessel_j(std::int32_t n, double x) {
    if (!std::isfinite(x) || std::fabs(x) > kSumsPi + 1e-9) {
        throw std::logic_error("Unreviewed enemy angular modulation amplitude");
    }
    const double h = x / 2.0;
    double term = 1.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        term *= h / i;
    }
    double sum = term;
    for (std::int32_t j = 1; j <= 32; ++j) {
        term *= -h * h / (static_cast<double>(j) * (n + j));
        sum += term;
        if (std::fabs(term) < 1e-20) {
            break;
        }
    }
    return sum;
}

Complex native_enemy_sideband_sum(SidebandTerm term, double theta, double beta, double psi, double omega, double u) {
    if (u == 0.0) {
        return {};
    }
    if (!std::isfinite(theta) || !std::isfinite(psi) || !std::isfinite(omega)) {
        throw std::logic_error("Enemy modulation outside one Source period");
    }
    enemy_check_modulation_period(u);
    Complex sum = native_enemy_bessel_j(0, beta) * term(theta, 0.0);
    for (std::int32_t n = 1; n <= 16; ++n) {
        const double sign = n % 2 == 0 ? 1.0 : -1.0;
        sum += native_enemy_bessel_j(n, beta) *
               (term(theta + n * psi, n * omega) + sign * term(theta - n * psi, -n * omega));
    }
    return sum;
}

double native_enemy_xyz_of_modulated_flight(const ModulatedFlight& flight, std::int32_t axis, double u, double a,
                                            double b, RotationSum rotation) {
    if (axis > 2) {
        throw std::logic_error("Invalid enemy XYZ axis");
    }
    const auto stepped = [&](double theta, double beta, double factor) {
        const double base_step = factor * flight.heading_step;
        return native_enemy_sideband_sum(
            [&](double angle, double step) { return rotation(angle, base_step + step, u, a, b); }, theta, beta,
            flight.phase, flight.step, u);
    };
    if (axis == 1) {
        return -stepped(flight.pitch, flight.pitch_amplitude, 0.0).imag();
    }
    const Complex s1 = stepped(flight.heading - flight.pitch, flight.heading_amplitude - flight.pitch_amplitude, 1.0);
    const Complex s2 = stepped(flight.heading + flight.pitch, flight.heading_amplitude + flight.pitch_amplitude, 1.0);
    return axis == 0 ? (s1.imag() + s2.imag()) / 2.0 : (s1.real() + s2.real()) / 2.0;
}

const SidebandTable& native_enemy_sideband_table(double omega1, double omega2, double u, double a, double b,
                                                 RotationSum rotation) {
    const std::array<double, 5> key{omega1, omega2, u, a, b};
    SidebandCache& cache = enemy_sideband_cache();
    for (const SidebandCacheEntry& entry : cache.entries) {
        if (entry.rotation == rotation && entry.key == key) {
            return entry.table;
        }
    }
    SidebandCacheEntry& entry = cache.entries[cache.counter % cache.entries.size()];
    ++cache.counter;
    entry.rotation = rotation;
    entry.key = key;
    for (std::int32_t i = 0; i < kSidebandCount; ++i) {
        for (std::int32_t j = 0; j < kSidebandCount; ++j) {
            entry.table[i][j] = rotation(
                0.0, native_enemy_sideband_number(j) * omega2 + native_enemy_sideband_number(i) * omega1, u, a, b);
        }
    }
    return entry.table;
}

JacobiAngerTable native_enemy_jacobi_anger_table(double beta, double psi) {
    JacobiAngerTable table{};
    table[0] = native_enemy_bessel_j(0, beta);
    for (std::int32_t n = 1; n <= 16; ++n) {
        const double j = native_enemy_bessel_j(n, beta);
        const double sign = n % 2 == 0 ? 1.0 : -1.0;
        table[2 * n - 1] = j * enemy_unit_polar(n * psi);
        table[2 * n] = sign * j * enemy_unit_polar(-n * psi);
    }
    return table;
}

Complex native_enemy_double_modulation_sum(const DoubleModulation& flight, double w1, double w2, double u, double a,
                                           double b, RotationSum rotation) {
    if (u == 0.0) {
        return {};
    }
    for (const double value : {flight.heading, flight.pitch, flight.heading_phase, flight.pitch_phase,
                               flight.heading_step, flight.pitch_step}) {
        if (!std::isfinite(value)) {
            throw std::logic_error("Enemy modulation outside one Source period");
        }
    }
    enemy_check_modulation_period(u);
    const double lambda = w1 * flight.heading + w2 * flight.pitch;
    const double b1 = w1 * flight.heading_amplitude;
    const double b2 = w2 * flight.pitch_amplitude;
    const auto plain = [&](double angle, double step) { return rotation(angle, step, u, a, b); };
    if (b1 == 0.0 && b2 == 0.0) {
        return plain(lambda, 0.0);
    }
    if (b1 == 0.0) {
        return native_enemy_sideband_sum(plain, lambda, b2, flight.pitch_phase, flight.pitch_step, u);
    }
    if (b2 == 0.0) {
        return native_enemy_sideband_sum(plain, lambda, b1, flight.heading_phase, flight.heading_step, u);
    }
    const JacobiAngerTable t1 = native_enemy_jacobi_anger_table(b1, flight.heading_phase);
    const JacobiAngerTable t2 = native_enemy_jacobi_anger_table(b2, flight.pitch_phase);
    const SidebandTable& grid = native_enemy_sideband_table(flight.heading_step, flight.pitch_step, u, a, b, rotation);
    Complex sum{};
    for (std::int32_t i = 0; i < kSidebandCount; ++i) {
        Complex inner{};
        for (std::int32_t j = 0; j < kSidebandCount; ++j) {
            inner += t2[j] * grid[i][j];
        }
        sum += t1[i] * inner;
    }
    return enemy_unit_polar(lambda) * sum;
}

}  // namespace velm::native_enemy
