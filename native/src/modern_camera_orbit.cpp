#include "native/modern_camera_orbit.h"

#include <algorithm>
#include <cmath>

namespace velm::native_camera {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kProbeStep = 10.0f;
constexpr int kBisections = 5;
constexpr float kZoomStickRate = 240.0f;  // units per second at full deflection
constexpr float kZoomStep = 30.0f;
constexpr float kFollowRate = 14.0f;
constexpr float kDistanceRate = 8.0f;
// A recentre lasts five ticks of the scene.
constexpr float kRecentreTicks = 5.0f;

NativeVec3 along(const NativeVec3& focus, const NativeVec3& direction, float distance) {
    return {focus[0] + direction[0] * distance, focus[1] + direction[1] * distance, focus[2] + direction[2] * distance};
}

void turn(NativeModernOrbit& orbit, const NativeOrbitStep& step) {
    const NativeCameraSettings& s = step.settings;
    const float yaw_sign = s.invert_x != 0 ? -1.0f : 1.0f;
    const float pitch_sign = s.invert_y != 0 ? -1.0f : 1.0f;
    orbit.yaw = native_camera_wrap360(
        orbit.yaw -
        (step.input.stick_yaw * s.stick_speed * step.dt + step.input.mouse_yaw * s.mouse_sensitivity) * yaw_sign);
    orbit.pitch = std::clamp(orbit.pitch + (s.stick_speed * step.input.stick_pitch * step.dt +
                                            s.mouse_sensitivity * step.input.mouse_pitch) *
                                               pitch_sign,
                             kPitchMin, kPitchMax);
}

void recentre(NativeModernOrbit& orbit, const NativeOrbitStep& step) {
    if (step.input.stick_yaw != 0.0f || step.input.mouse_yaw != 0.0f) {
        orbit.recentre_remaining = 0.0f;
    }
    if (step.input.recentre != 0) {
        orbit.recentre_target_yaw = native_camera_wrap360(step.player_yaw - 180.0f);
        orbit.recentre_remaining = static_cast<float>(step.retrace_divider) * kRecentreTicks / 60.0f;
    }
    if (orbit.recentre_remaining <= 0.0f) {
        return;
    }
    const float portion = std::min(orbit.recentre_remaining, step.dt);
    if (portion == orbit.recentre_remaining) {
        // The last step lands on the target itself, so rounding on the way never leaves it short.
        orbit.yaw = orbit.recentre_target_yaw;
    } else {
        orbit.yaw =
            native_camera_wrap360(orbit.yaw + (portion / orbit.recentre_remaining) *
                                                  std::remainder(orbit.recentre_target_yaw - orbit.yaw, 360.0f));
    }
    orbit.recentre_remaining -= portion;
}

void follow(NativeModernOrbit& orbit, const NativeOrbitStep& step) {
    const float k = 1.0f - std::exp(-kFollowRate * step.dt);
    orbit.focus[0] += k * (step.player[0] - orbit.focus[0]);
    orbit.focus[1] += k * (step.player[1] + orbit.height_offset - orbit.focus[1]);
    orbit.focus[2] += k * (step.player[2] - orbit.focus[2]);
}

}  // namespace

float native_camera_wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

float native_camera_collision_distance(const NativeVec3& focus, const NativeVec3& direction, float wanted,
                                       NativeCameraProbe probe) {
    if (!std::isfinite(wanted) || wanted <= 0.0f) {
        return wanted;
    }
    float clear = 0.0f;
    float probed = std::min(wanted, kProbeStep);
    while (probe(along(focus, direction, probed))) {
        clear = probed;
        if (clear >= wanted) {
            return wanted;
        }
        probed = std::min(wanted, clear + kProbeStep);
    }
    float blocked = probed;
    for (int i = 0; i < kBisections; ++i) {
        const float middle = (clear + blocked) * 0.5f;
        (probe(along(focus, direction, middle)) ? clear : blocked) = middle;
    }
    return std::max(clear - kCollisionMargin, 1.0f);
}

NativeVec3 native_camera_orbit_step(NativeModernOrbit& orbit, const NativeOrbitStep& step, NativeCameraProbe probe) {
    turn(orbit, step);
    recentre(orbit, step);
    orbit.target_distance = std::clamp(
        step.input.zoom_stick * kZoomStickRate * step.dt + orbit.target_distance - step.input.zoom_steps * kZoomStep,
        kDistanceMin, kDistanceMax);
    orbit.saved_distance = orbit.target_distance;
    follow(orbit, step);

    const float yaw = orbit.yaw * kRadiansPerDegree;
    const float pitch = orbit.pitch * kRadiansPerDegree;
    const NativeVec3 direction{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const float clear = native_camera_collision_distance(orbit.focus, direction, orbit.target_distance, probe);
    if (clear < orbit.current_distance) {
        orbit.current_distance = clear;
    } else {
        orbit.current_distance += (clear - orbit.current_distance) * (1.0f - std::exp(-kDistanceRate * step.dt));
    }
    return direction;
}

}  // namespace velm::native_camera
