#include "native/camera_input.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace velm::native_camera {

namespace {

constexpr NativeCameraSettings kInitialSettings{0, 0, 0, 0, 120.0f, 0.15f};

std::mutex g_input_mutex;
NativeCameraInput g_input;
NativeCameraSettings g_settings = kInitialSettings;
std::atomic<std::uint64_t> g_settings_generation{0};
std::atomic<std::int64_t> g_last_evaluation_ms{0};
std::atomic<bool> g_input_active{false};

std::int64_t camera_monotonic_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// The input layer's thread and the game's read it.
std::atomic<NativeCameraClock> g_camera_clock{camera_monotonic_ms};

bool recent_at(std::int64_t now_ms) {
    return g_input_active.load() && now_ms - g_last_evaluation_ms.load() < kCameraInputWindowMs;
}

}  // namespace

std::int64_t native_camera_now_ms() { return g_camera_clock.load()(); }

void native_camera_set_clock(NativeCameraClock clock) {
    g_camera_clock.store(clock != nullptr ? clock : camera_monotonic_ms);
}

void native_camera_accumulate_input(float stick_yaw, float stick_pitch, float mouse_yaw, float mouse_pitch,
                                    float zoom_stick, float zoom_steps, bool recentre) {
    const std::lock_guard lock(g_input_mutex);
    if (!recent_at(native_camera_now_ms())) {
        g_input = {};
        return;
    }
    g_input.stick_yaw = stick_yaw;
    g_input.stick_pitch = stick_pitch;
    g_input.zoom_stick = zoom_stick;
    g_input.mouse_yaw += mouse_yaw;
    g_input.mouse_pitch += mouse_pitch;
    g_input.zoom_steps += zoom_steps;
    g_input.recentre |= recentre ? 1u : 0u;
}

bool native_camera_input_recent() { return recent_at(native_camera_now_ms()); }

void native_camera_request_recentre() {
    const std::lock_guard lock(g_input_mutex);
    if (recent_at(native_camera_now_ms())) {
        g_input.recentre = 1;
    }
}

void native_camera_input_reset() {
    const std::lock_guard lock(g_input_mutex);
    g_input = {};
}

void native_camera_apply_settings(const NativeCameraSettings& settings) {
    const std::lock_guard lock(g_input_mutex);
    if (settings.modern != g_settings.modern) {
        ++g_settings_generation;
        g_input = {};
        g_input_active.store(false);
    }
    g_settings = settings;
}

NativeCameraSettingsRead native_camera_read_settings() {
    const std::lock_guard lock(g_input_mutex);
    return {g_settings, g_settings_generation.load()};
}

NativeCameraInput native_camera_take_input(std::int64_t now_ms) {
    const std::lock_guard lock(g_input_mutex);
    const NativeCameraInput taken = g_input;
    g_input.mouse_yaw = 0.0f;
    g_input.mouse_pitch = 0.0f;
    g_input.zoom_steps = 0.0f;
    g_input.recentre = 0;
    g_last_evaluation_ms.store(now_ms);
    g_input_active.store(true);
    return taken;
}

void native_camera_input_close() {
    g_input_active.store(false);
    native_camera_input_reset();
}

void install_camera_input_hooks() {
    ::native_camera_apply_settings.install(native_camera_apply_settings);
    ::native_camera_input_recent.install(native_camera_input_recent);
    ::native_camera_input_reset.install(native_camera_input_reset);
    ::native_camera_input_accumulate.install(native_camera_accumulate_input);
}

}  // namespace velm::native_camera
