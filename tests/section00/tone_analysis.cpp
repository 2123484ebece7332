#include "tone_analysis.h"

#include <cmath>
#include <numbers>

namespace section00_test {

namespace {

double goertzel_power(std::span<const double> samples, double rate, double frequency) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / rate);
    double previous = 0.0;
    double before = 0.0;
    for (const double s : samples) {
        const double next = s + coefficient * previous - before;
        before = previous;
        previous = next;
    }
    return previous * previous + before * before - coefficient * previous * before;
}

}  // namespace

double strongest_frequency(std::span<const double> samples, double rate, double low, double high, double step) {
    double best = low;
    double best_power = -1.0;
    for (double f = low; f <= high; f += step) {
        const double power = goertzel_power(samples, rate, f);
        if (power > best_power) {
            best_power = power;
            best = f;
        }
    }
    return best;
}

std::vector<double> window_levels(std::span<const double> samples, std::size_t window) {
    std::vector<double> levels;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            sum += samples[i] * samples[i];
        }
        levels.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    return levels;
}

}  // namespace section00_test
