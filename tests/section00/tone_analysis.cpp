#include "tone_analysis.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace section00_test {

double crossing_frequency(std::span<const std::int16_t> samples, double rate) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double before = samples[i - 1];
        const double after = samples[i];
        if (before < 0.0 && after >= 0.0) {
            crossings.push_back(static_cast<double>(i - 1) + before / (before - after));
        }
    }
    // Least squares of time = period x n + offset.
    const auto count = static_cast<double>(crossings.size());
    double sum_n = 0.0;
    double sum_t = 0.0;
    for (std::size_t n = 0; n < crossings.size(); ++n) {
        sum_n += static_cast<double>(n);
        sum_t += crossings[n];
    }
    const double mean_n = sum_n / count;
    const double mean_t = sum_t / count;
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t n = 0; n < crossings.size(); ++n) {
        covariance += (static_cast<double>(n) - mean_n) * (crossings[n] - mean_t);
        variance += (static_cast<double>(n) - mean_n) * (static_cast<double>(n) - mean_n);
    }
    return rate / (covariance / variance);
}

double tone_amplitude(std::span<const std::int16_t> samples, double rate, double frequency) {
    // Normal equations of s = a sin + b cos.
    double ss = 0.0;
    double cc = 0.0;
    double sc = 0.0;
    double ys = 0.0;
    double yc = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        const double s = std::sin(phase);
        const double c = std::cos(phase);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += samples[i] * s;
        yc += samples[i] * c;
    }
    const double determinant = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / determinant;
    const double b = (yc * ss - ys * sc) / determinant;
    return std::hypot(a, b);
}

}  // namespace section00_test
