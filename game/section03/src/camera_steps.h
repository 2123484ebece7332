#pragma once
// The steps every camera routine shares: the wrapped angle sum, an angle difference brought into
// [-180, 180] by one correction, the sine and cosine through a factor of the module's data, and
// the eye probe with the scratch words its results land in.

#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section03/camera_services.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_memory.h"
#include "world_steps.h"

#include <cstdint>

namespace game::section03::camera_steps {

// The pad's newly pressed buttons, the field of view out of the zoom and the pitch the height
// follow stays within.
constexpr std::uint32_t kNewPress = game::section00::kCurrentPadNewlyPressed;
constexpr float kNormalFieldOfView = 45.0f;
constexpr float kHeightPitchLimit = 80.0f;

using player_angles::cos_degrees;
using player_angles::heading_of;
using player_angles::sin_degrees;
using player_angles::wrap_add;

// One correction of 360 when the magnitude exceeds 180.
inline float into_half_turn(float d) {
    if (d > 180.0f) {
        return d - 360.0f;
    }
    if (d < -180.0f) {
        return d + 360.0f;
    }
    return d;
}

// A value limited to [-limit, limit].
inline float limited(float value, float limit) {
    if (value > limit) {
        return limit;
    }
    if (value < -limit) {
        return -limit;
    }
    return value;
}

struct EyeProbe {
    bool blocked;
    // The probe's third output: bit 1 of the collision result.
    bool side;
};

inline EyeProbe probe_eye_full(std::uint8_t* rdram, guest_context* ctx, std::uint32_t camera) {
    const GuestStackFrame frame{ctx, 12};
    const std::uint32_t result = GuestCall{rdram, ctx}
                                     .arg(camera)
                                     .arg(frame.local(0))
                                     .arg(frame.local(4))
                                     .arg(frame.local(8))
                                     .call(velm_camera_probe_eye)
                                     .v0();
    return EyeProbe{result != 0, GuestMemory{rdram}.s32(frame.local(8)) == 1};
}

// Whether the line from the target to the eye ends outside the grid's ground.
inline bool eye_blocked(std::uint8_t* rdram, guest_context* ctx, std::uint32_t camera) {
    return probe_eye_full(rdram, ctx, camera).blocked;
}

// x + (target - x) × k, in double as the game forms it with its double constants.
inline float toward(float x, float target, double k) {
    return static_cast<float>(static_cast<double>(x) + static_cast<double>(target - x) * k);
}

inline float times(float x, double k) { return static_cast<float>(static_cast<double>(x) * k); }

// x + y × k, in double.
inline float plus_times(float x, float y, double k) {
    return static_cast<float>(static_cast<double>(x) + static_cast<double>(y) * k);
}

inline void add_yaw(std::uint8_t* rdram, guest_context* ctx, const camera::velm_camera& camera, float turn) {
    camera.yaw = wrap_add(rdram, ctx, camera.yaw, turn);
}

inline void add_pitch(std::uint8_t* rdram, guest_context* ctx, const camera::velm_camera& camera, float turn) {
    camera.pitch = wrap_add(rdram, ctx, camera.pitch, turn);
}

inline void shake(std::uint8_t* rdram, guest_context* ctx, std::uint32_t camera) {
    GuestCall{rdram, ctx}.arg(camera).call(velm_camera_shake_update);
}

inline bool flying(const GuestMemory& mem) {
    return (player_params(mem).air_flags & velm_player_params::kAirborneBit) != 0;
}

// The world camera's pose as a set-up leaves it: target (0, y, 0), yaw 0.
inline void pose_world_camera(const GuestMemory& mem, float target_y, float pitch, float distance) {
    const camera::velm_camera camera{mem, camera::kWorldCamera};
    camera.target_x = 0.0f;
    camera.target_y = target_y;
    camera.target_z = 0.0f;
    camera.pitch = pitch;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.distance = distance;
}

}  // namespace game::section03::camera_steps
