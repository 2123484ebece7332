#pragma once
// The modern camera's own motion, apart from guest RAM: the orbit angles the mouse and stick turn,
// the recentre behind the player, the zoom, the smoothed focus on the player and the distance the
// room leaves clear behind it.

#include "native/camera_input.h"
#include "native/function_ref.h"

#include <array>

namespace velm::native_camera {

inline constexpr float kPitchMin = 0.0f;
inline constexpr float kPitchMax = 80.0f;
inline constexpr float kDistanceMin = 80.0f;
inline constexpr float kDistanceMax = 600.0f;
// How far a probe point must stay from the ground and the ceiling, and what the camera keeps
// from the first blocked point.
inline constexpr float kCollisionMargin = 12.0f;

using NativeVec3 = std::array<float, 3>;

struct NativeModernOrbit {
    float yaw = 0.0f;  // degrees
    float pitch = 20.0f;
    float target_distance = 300.0f;
    float current_distance = 300.0f;
    float height_offset = 35.0f;
    NativeVec3 focus{};
    float saved_distance = 300.0f;
    float recentre_remaining = 0.0f;  // seconds
    float recentre_target_yaw = 0.0f;
};

struct NativeOrbitStep {
    float dt = 0.0f;  // seconds since the last evaluation
    NativeCameraInput input;
    NativeCameraSettings settings;
    NativeVec3 player{};
    float player_yaw = 0.0f;
    std::uint32_t retrace_divider = 2;
};

// True when a camera eye at this point stays clear of the room.
using NativeCameraProbe = native_time::FunctionRef<bool(const NativeVec3& point)>;

float native_camera_wrap360(float degrees);

// The farthest distance up to `wanted` along `direction` from `focus` the probe finds clear, less
// the margin: probes every 10 units, then narrows the first blocked step by five halvings.
float native_camera_collision_distance(const NativeVec3& focus, const NativeVec3& direction, float wanted,
                                       NativeCameraProbe probe);

// Turns, recentres, zooms and follows by one step, then sets the distance in use from what the
// room leaves clear. Returns the eye's direction from the focus.
NativeVec3 native_camera_orbit_step(NativeModernOrbit& orbit, const NativeOrbitStep& step, NativeCameraProbe probe);

}  // namespace velm::native_camera
