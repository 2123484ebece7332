#pragma once
// Native hooks of the shell's calls into the draw distance, the cheats and the camera.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

#include <array>
#include <cmath>
#include <cstdint>

struct NativeCameraSettings {
    std::uint8_t modern;
    std::uint8_t capture_mouse;
    std::uint8_t invert_x;
    std::uint8_t invert_y;
    float stick_speed;        // degrees per second
    float mouse_sensitivity;  // degrees per pixel
};

namespace native_hook {
using Cheats = void(const std::array<bool, 8>& cheats);
using CameraSettings = void(const NativeCameraSettings& settings);
// The frame-rate setting: its mode (0 Original, 2 Manual) and its limit in frames per second.
using FrameRate = void(std::int32_t mode, std::int32_t limit);
using CameraInput = void(float yaw, float pitch, float mouse_x, float mouse_y, float zoom, float wheel, bool recentre);
}  // namespace native_hook

// Until the draw distance is built its multiplier is only clamped.
namespace game_default {
inline float clamped_draw_distance(float multiplier) {
    return std::isfinite(multiplier) ? std::fmin(std::fmax(multiplier, 1.0f), 5.0f) : 1.0f;
}
}  // namespace game_default

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SHELL(X)                                                                              \
    X(native_draw_distance_set_multiplier, Multiplier, game_default::clamped_draw_distance, "distance storage") \
    X(native_cheats_set, Cheats, game_default::nothing, "cheats and reset request")                             \
    X(native_cheats_active, Query, game_default::nothing, "cheats and reset request")                           \
    X(native_frame_rate_set, FrameRate, game_default::nothing, "native frame gates")                            \
    X(native_camera_apply_settings, CameraSettings, game_default::nothing, "native camera")                     \
    X(native_camera_input_recent, Query, game_default::nothing, "native camera")                                \
    X(native_camera_input_reset, Notice, game_default::nothing, "native camera")                                \
    X(native_camera_input_accumulate, CameraInput, game_default::nothing, "native camera")

VELM_NATIVE_HOOKS_SHELL(VELM_DECLARE_NATIVE_HOOK)
