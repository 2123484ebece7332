// Sums over ticks and integrals over time of a node: what an accumulator adds up to at a fraction
// of a tick, and the quadrature that stands in where no closed form exists.

#include "native/minigame_evaluation.h"

#include "minigame_graph.h"

#include <array>
#include <cmath>

namespace velm::native_time {

namespace {

constexpr std::int32_t kMaxNewtonDegree = 4;

// 8-point Gauss-Legendre rule on [-1, 1]: the positive abscissae and their weights.
constexpr std::array<double, 4> kGaussAbscissae{0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                                0.9602898564975363};
constexpr std::array<double, 4> kGaussWeights{0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                              0.1012285362903763};

template <typename F>
double gauss_legendre(double x, F&& integrand) {
    double sum = 0.0;
    for (std::size_t i = 0; i < kGaussAbscissae.size(); ++i) {
        const double xi = kGaussAbscissae[i];
        sum += kGaussWeights[i] * (integrand((1.0 - xi) * x / 2.0) + integrand((1.0 + xi) * x / 2.0));
    }
    return sum * x / 2.0;
}

// The sum of a polynomial of degree d at ticks 1..t: the Newton series of its values at 0..d.
double newton_tick_sum(MinigameExpressionStore& store, std::uint32_t node, std::int32_t degree, double t) {
    std::array<double, kMaxNewtonDegree + 1> differences{};
    for (std::int32_t j = 0; j <= degree; ++j) {
        differences[j] = native_minigame_evaluate_at(store, node, static_cast<double>(j));
    }
    const double first_value = differences[0];
    // Forward differences at 0, in place: afterwards differences[i] is D(i).
    for (std::int32_t order = 1; order <= degree; ++order) {
        for (std::int32_t j = degree; j >= order; --j) {
            differences[j] -= differences[j - 1];
        }
    }
    double binomial = t + 1.0;  // C(t + 1, i + 1)
    double sum = 0.0;
    for (std::int32_t i = 0; i <= degree; ++i) {
        sum += binomial * differences[i];
        binomial *= (t - i) / (i + 2.0);
    }
    return sum - first_value;
}

// Spreads the quadrature's error so that the sum over one whole tick is exactly the node at 1.
double quadrature_tick_sum(MinigameExpressionStore& store, std::uint32_t node, double t) {
    const double integral_at_one = native_minigame_integral(store, node, 1.0);
    return native_minigame_integral(store, node, t) +
           t * (native_minigame_evaluate_at(store, node, 1.0) - integral_at_one);
}

double tick_sum(MinigameExpressionStore& store, std::uint32_t index, double t, std::int32_t depth);

// Sums of a sine or cosine of a linear argument u0 + k w over k = 1..t.
double trigonometric_tick_sum(MinigameExpressionStore& store, std::uint32_t index, const MinigameExpressionNode& n,
                              double t) {
    const double u0 = native_minigame_evaluate_at(store, n.first, 0.0);
    const double w = native_minigame_evaluate_at(store, n.first, 1.0) - u0;
    if (std::fabs(w) < 1e-12) {
        return t * native_minigame_evaluate_at(store, index, 0.0);
    }
    const double s = std::sin(w / 2.0);
    if (std::fabs(s) < 1e-12) {
        return 0.0;
    }
    const double middle = u0 + (t + 1.0) * w / 2.0;
    const double wave = static_cast<MinigameOp>(n.op) == MinigameOp::sine ? std::sin(middle) : std::cos(middle);
    return wave * std::sin(t * w / 2.0) / s;
}

// Closed forms for operations of non-polynomial children; false when none applies.
bool operation_tick_sum(MinigameExpressionStore& store, std::uint32_t index, const MinigameExpressionNode& n, double t,
                        std::int32_t depth, double& sum) {
    switch (static_cast<MinigameOp>(n.op)) {
        case MinigameOp::add:
            sum = tick_sum(store, n.first, t, depth + 1) + tick_sum(store, n.second, t, depth + 1);
            return true;
        case MinigameOp::subtract:
            sum = tick_sum(store, n.first, t, depth + 1) - tick_sum(store, n.second, t, depth + 1);
            return true;
        case MinigameOp::negate:
            sum = -tick_sum(store, n.first, t, depth + 1);
            return true;
        case MinigameOp::round_single:
            sum = tick_sum(store, n.first, t, depth + 1);
            return true;
        case MinigameOp::multiply:
            if (native_minigame_time_degree(store, n.first) == 0) {
                sum = native_minigame_evaluate_at(store, n.first, 0.0) * tick_sum(store, n.second, t, depth + 1);
                return true;
            }
            if (native_minigame_time_degree(store, n.second) == 0) {
                sum = native_minigame_evaluate_at(store, n.second, 0.0) * tick_sum(store, n.first, t, depth + 1);
                return true;
            }
            return false;
        case MinigameOp::divide:
            if (native_minigame_time_degree(store, n.second) == 0) {
                sum = tick_sum(store, n.first, t, depth + 1) / native_minigame_evaluate_at(store, n.second, 0.0);
                return true;
            }
            return false;
        case MinigameOp::sine:
        case MinigameOp::cosine:
            if (native_minigame_time_degree(store, n.first) == 1) {
                sum = trigonometric_tick_sum(store, index, n, t);
                return true;
            }
            return false;
        default:
            return false;
    }
}

double tick_sum(MinigameExpressionStore& store, std::uint32_t index, double t, std::int32_t depth) {
    const std::int32_t degree = native_minigame_time_degree(store, index);
    if (degree >= 0 && degree <= kMaxNewtonDegree) {
        return newton_tick_sum(store, index, degree, t);
    }
    const MinigameExpressionNode* node = minigame_node(store, index);
    if (node == nullptr || depth > kMinigameDepthLimit) {
        return quadrature_tick_sum(store, index, t);
    }
    const MinigameExpressionNode n = *node;
    if (n.kind == MinigameNodeKind::operation) {
        double sum = 0.0;
        if (operation_tick_sum(store, index, n, t, depth, sum)) {
            return sum;
        }
    }
    if (n.kind == MinigameNodeKind::accumulator &&
        static_cast<MinigameAccumulatorOp>(n.op) == MinigameAccumulatorOp::power &&
        native_minigame_time_degree(store, n.first) == 0) {
        const double m = native_minigame_evaluate_at(store, n.first, 0.0);
        const double base = minigame_base(store, n);
        if (m <= 0.0) {
            return 0.0;
        }
        return m == 1.0 ? t * base : std::expm1(t * std::log(m)) * base * m / (m - 1.0);
    }
    if (n.kind == MinigameNodeKind::recurrence && native_minigame_time_degree(store, n.first) == 0 &&
        native_minigame_time_degree(store, n.second) == 0) {
        const double a = native_minigame_evaluate_at(store, n.first, 0.0);
        const double b = native_minigame_evaluate_at(store, n.second, 0.0);
        const double base = minigame_base(store, n);
        if (a <= 0.0) {
            return 0.0;
        }
        if (a == 1.0) {
            return t * base + t * b * (t + 1.0) / 2.0;
        }
        const double fixed_point = b / (1.0 - a);
        return t * fixed_point + (base - fixed_point) * a * std::expm1(t * std::log(a)) / (a - 1.0);
    }
    return quadrature_tick_sum(store, index, t);
}

}  // namespace

double native_minigame_tick_sum(MinigameExpressionStore& store, std::uint32_t node, double t) {
    return tick_sum(store, node, t, 0);
}

double native_minigame_integral(MinigameExpressionStore& store, std::uint32_t node, double x) {
    return gauss_legendre(x, [&](double u) { return native_minigame_evaluate_at(store, node, u); });
}

double native_minigame_decay_integral(MinigameExpressionStore& store, std::uint32_t recurrence, double a, double x) {
    const MinigameExpressionNode* node = minigame_node(store, recurrence);
    const std::uint32_t addend = node != nullptr ? node->second : 0;
    const double integral =
        gauss_legendre(x, [&](double u) { return std::pow(a, x - u) * native_minigame_evaluate_at(store, addend, u); });
    return std::log(a) / (a - 1.0) * integral;
}

}  // namespace velm::native_time
