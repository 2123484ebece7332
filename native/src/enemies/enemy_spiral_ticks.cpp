#include "enemy_spiral_ticks.h"

#include <cmath>

namespace velm::native_enemy {

namespace {

// A number as the unevaluated sum of two doubles, hi the nearest double of the whole.
struct Wide {
    double hi = 0.0;
    double lo = 0.0;
};

Wide sum_of(double a, double b) {
    const double s = a + b;
    const double back = s - a;
    return {s, (a - (s - back)) + (b - back)};
}

// |a| at least |b|.
Wide ordered_sum_of(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

Wide product_of(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

Wide operator+(Wide x, Wide y) {
    Wide s = sum_of(x.hi, y.hi);
    const Wide t = sum_of(x.lo, y.lo);
    s = ordered_sum_of(s.hi, s.lo + t.hi);
    return ordered_sum_of(s.hi, s.lo + t.lo);
}

Wide operator-(Wide x) { return {-x.hi, -x.lo}; }

Wide operator*(Wide x, Wide y) {
    const Wide p = product_of(x.hi, y.hi);
    return ordered_sum_of(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

Wide divided(Wide x, double d) {
    const double q = x.hi / d;
    const Wide back = product_of(q, d);
    return ordered_sum_of(q, (((x.hi - back.hi) - back.lo) + x.lo) / d);
}

struct WideComplex {
    Wide re;
    Wide im;
};

WideComplex operator+(const WideComplex& x, const WideComplex& y) { return {x.re + y.re, x.im + y.im}; }

WideComplex operator*(const WideComplex& x, const WideComplex& y) {
    return {x.re * y.re + -(x.im * y.im), x.re * y.im + x.im * y.re};
}

WideComplex operator*(const WideComplex& x, Wide s) { return {x.re * s, x.im * s}; }

// e^z by its Taylor series: below |z| = 1e-3 the twelfth term is far below the last digit kept.
constexpr int kExponentialTerms = 12;

WideComplex wide_exponential(Complex z) {
    const WideComplex w{{z.real(), 0.0}, {z.imag(), 0.0}};
    WideComplex term{{1.0, 0.0}, {0.0, 0.0}};
    WideComplex sum = term;
    for (int j = 1; j <= kExponentialTerms; ++j) {
        term = term * w;
        term = {divided(term.re, j), divided(term.im, j)};
        sum = sum + term;
    }
    return sum;
}

}  // namespace

std::optional<Complex> native_enemy_spiral_ticks(Complex z, double n, double b, double c) {
    if (!(n >= 1.0 && n <= kSpiralTicksSummed && n == std::floor(n)) || !(std::abs(z) < kSpiralTicksBelow) ||
        !std::isfinite(b) || !std::isfinite(c)) {
        return std::nullopt;
    }
    const WideComplex step = wide_exponential(z);
    WideComplex turned = step;  // e^{k·z}
    WideComplex sum{};
    for (double k = 1.0; k <= n; k += 1.0) {
        sum = sum + turned * (product_of(c, k) + Wide{b, 0.0});
        turned = turned * step;
    }
    const Complex rounded{sum.re.hi, sum.im.hi};
    if (!std::isfinite(rounded.real()) || !std::isfinite(rounded.imag())) {
        return std::nullopt;
    }
    return rounded;
}

}  // namespace velm::native_enemy
