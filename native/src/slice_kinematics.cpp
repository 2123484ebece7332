#include "native/slice_kinematics.h"

#include "scope_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace velm::native_time {

KinematicStep native_time_kinematic_step(double velocity, double acceleration, double fraction) {
    if (!std::isfinite(fraction) || fraction < 0.0 || fraction > 1.0) {
        throw std::invalid_argument("Simulation step must stay inside one scene tick");
    }
    if (!std::isfinite(velocity) || !std::isfinite(acceleration)) {
        throw std::invalid_argument("Nonfinite kinematic input");
    }
    const double velocity_after = velocity + acceleration * fraction;
    return {velocity_after, 0.5 * acceleration * fraction * (1.0 - fraction) + velocity_after * fraction};
}

void native_time_publish_motion(std::int32_t owner, std::pair<double, double> key_and_result) {
    std::vector<NativeMotionPublication>* list = valid_motion_publications();
    if (list == nullptr) {
        throw std::logic_error("Motion publication outside simulation");
    }
    if (!std::isfinite(key_and_result.first) || !std::isfinite(key_and_result.second)) {
        throw std::invalid_argument("Nonfinite motion publication");
    }
    publish_into(*list, {owner, static_cast<float>(key_and_result.first), static_cast<float>(key_and_result.second)});
}

void native_time_publish_drive_result(std::int32_t owner, std::pair<double, double> value_and_displacement) {
    std::vector<NativeMotionPublication>* list = valid_drive_results();
    if (list == nullptr) {
        throw std::logic_error("Drive publication outside simulation");
    }
    if (!std::isfinite(value_and_displacement.first) || !std::isfinite(value_and_displacement.second)) {
        throw std::invalid_argument("Nonfinite drive publication");
    }
    publish_into(*list, {owner, static_cast<float>(value_and_displacement.first),
                         static_cast<float>(value_and_displacement.second)});
}

double native_time_clamped_drive_integral(double start, double rate, double duration, double lower, double upper) {
    // The integrand is linear between the points where it meets a bound, so the trapezoid rule over
    // those stretches is exact.
    std::array<double, 4> points{0.0, duration, 0.0, 0.0};
    std::size_t count = 2;
    if (rate != 0.0) {
        for (const double bound : {lower, upper}) {
            const double t = (bound - start - rate / 2.0) / rate;
            if (t > 0.0 && t < duration) {
                points[count++] = t;
            }
        }
    }
    for (std::size_t i = 1; i < count; ++i) {
        const double point = points[i];
        std::size_t j = i;
        for (; j > 0 && points[j - 1] > point; --j) {
            points[j] = points[j - 1];
        }
        points[j] = point;
    }
    const auto integrand = [&](double t) { return std::min(std::max(start + rate * (t + 0.5), lower), upper); };
    double integral = 0.0;
    for (std::size_t k = 1; k < count; ++k) {
        integral += (points[k] - points[k - 1]) * (integrand(points[k]) + integrand(points[k - 1])) / 2.0;
    }
    return integral;
}

}  // namespace velm::native_time
