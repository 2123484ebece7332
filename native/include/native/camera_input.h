#pragma once
// The camera input the shell's input layer hands to the modern camera: the latest stick rates, the
// mouse motion and zoom steps gathered since the camera last took them, and a recentre request.
// Input is kept only while the modern camera has run in the last 150 ms, so motion made while it
// is off (menus, cutscenes, the setting off) never lands on the camera later.

#include "runtime/native_hooks/shell.h"

#include <cstdint>

namespace velm::native_camera {

inline constexpr std::int64_t kCameraInputWindowMs = 150;

struct NativeCameraInput {
    float stick_yaw = 0.0f;
    float stick_pitch = 0.0f;
    float mouse_yaw = 0.0f;
    float mouse_pitch = 0.0f;
    float zoom_stick = 0.0f;
    float zoom_steps = 0.0f;
    std::uint32_t recentre = 0;
};

void native_camera_accumulate_input(float stick_yaw, float stick_pitch, float mouse_yaw, float mouse_pitch,
                                    float zoom_stick, float zoom_steps, bool recentre);
bool native_camera_input_recent();
void native_camera_request_recentre();
void native_camera_input_reset();
void native_camera_apply_settings(const NativeCameraSettings& settings);

// The modern camera's side: the settings and their generation, and the input it takes, leaving the
// stick rates in place. Taking marks the camera as evaluated now, which opens the input window.
struct NativeCameraSettingsRead {
    NativeCameraSettings settings;
    std::uint64_t generation;
};
NativeCameraSettingsRead native_camera_read_settings();
NativeCameraInput native_camera_take_input(std::int64_t now_ms);
// The camera let go: input is dropped from now on until it runs again.
void native_camera_input_close();

// Milliseconds of the clock the input window and the modern camera's blend are measured on: the
// monotonic clock, unless a test set a clock of its own (nullptr puts the monotonic one back).
std::int64_t native_camera_now_ms();
using NativeCameraClock = std::int64_t (*)();
void native_camera_set_clock(NativeCameraClock clock);

void install_camera_input_hooks();

}  // namespace velm::native_camera
