#pragma once
// An angle in degrees brought into [0, 360) as the UI and preview evaluations compute it: fmod in
// double precision, plus 360 when negative, then stored as the game's float. The camera's and
// the enemy layer's wraps take each step in single precision and stay their own.

#include <cmath>

namespace velm {

inline float wrap360(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return static_cast<float>(r < 0.0 ? r + 360.0 : r);
}

}  // namespace velm
