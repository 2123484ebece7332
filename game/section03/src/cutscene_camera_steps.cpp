// The cutscene camera controllers' steps. The controller's target, eye and offset are world
// positions; its camera record gets them relative to the controller's target, so a step that moves
// the target leaves the record's target at the origin and a step that moves the eye writes the
// eye less the target.
#include "game/section03/cutscene_camera_steps.h"

#include "game/section00/camera.h"
#include "game/section00/random_angles.h"
#include "game/section03/cutscene_state.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/simulation_time.h"

#include "cutscene_camera_math.h"
#include "player_angles.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::cutscene_camera_math;
using game::section00::velm_camera;

namespace {

struct CameraStep {
    GuestMemory mem;
    velm_cutscene_camera_controller controller;
    velm_camera camera;
};

CameraStep camera_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    return {mem, velm_cutscene_camera_controller{mem, args.u32(0)}, velm_camera{mem, args.u32(1)}};
}

// Counts every running entry down by one at the start of a game tick; an entry found at 0 is
// cleared. A counter is tested for nonzero only, so a negative one counts on down.
template <std::uint32_t N, std::uint32_t Stride, typename Clear>
void camera_tick(const GuestArrayField<std::int16_t, N, Stride>& counters, Clear clear) {
    if (!velm_native_slice_starts_source_tick()) {
        return;
    }
    for (std::uint32_t i = 0; i < N; ++i) {
        const std::int16_t count = counters[i];
        if (count != 0) {
            counters[i] = static_cast<std::int16_t>(count - 1);
        } else {
            clear(i);
        }
    }
}

// One tick (or slice) of linear motion of entry i.
void camera_linear_step(const velm_cutscene_camera_controller& c, std::uint32_t i) {
    const float acceleration = c.acceleration[i];
    const float v = c.speed[i] + velm_native_slice_scale_float(acceleration);
    const float d = velm_native_in_continuous_slice() ? velm_native_slice_displacement(v, acceleration) : v;
    c.speed[i] = v;
    c.value[i] = c.value[i] + d;
}

void camera_linear_channel_step(const velm_cutscene_camera_controller& c, std::int32_t channel) {
    for (std::int32_t axis = 0; axis < kCameraAxes; ++axis) {
        camera_linear_step(c, static_cast<std::uint32_t>(entry_index(channel, axis)));
    }
}

void camera_put_target_at_origin(const velm_camera& camera) {
    camera.target_x = 0.0f;
    camera.target_y = 0.0f;
    camera.target_z = 0.0f;
}

void camera_put_eye(const velm_camera& camera, const velm_cutscene_camera_controller& c) {
    const Vector3 e = channel_vector(c, kChannelEye);
    const Vector3 t = channel_vector(c, kChannelTarget);
    camera.eye_x = e.x - t.x;
    camera.eye_y = e.y - t.y;
    camera.eye_z = e.z - t.z;
}

Vector3 camera_difference(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float camera_angle_of(std::uint8_t* rdram, guest_context* ctx, guest_func angle, float a, float b) {
    return GuestCall{rdram, ctx}.f12(a).f14(b).call(angle).f0();
}

// Turns `point` about `centre` on each axis whose rotation of `row` still runs, in the order 2, 0,
// 1, all from the vector d (centre to point) and its radii taken once before: a later axis
// overwrites a coordinate it shares with an earlier one.
Vector3 camera_turn(std::uint8_t* rdram, guest_context* ctx, const velm_cutscene_camera_controller& c, std::int32_t row,
                    Vector3 d, Vector3 centre, Vector3 point, const std::uint32_t (&factors)[3]) {
    namespace angles = player_angles;
    const float r_xy = hardware_sqrt(rdram, ctx, d.x * d.x + d.y * d.y);
    const float r_yz = hardware_sqrt(rdram, ctx, d.y * d.y + d.z * d.z);
    const float r_xz = hardware_sqrt(rdram, ctx, d.x * d.x + d.z * d.z);
    for (const std::int32_t axis : {2, 0, 1}) {
        const auto i = static_cast<std::uint32_t>(entry_index(row, axis));
        if (c.rotation_counter[i] == 0) {
            continue;
        }
        const float acceleration = c.rotation_acceleration[i];
        const float w = c.rotation_speed[i] + velm_native_slice_scale_float(acceleration);
        c.rotation_speed[i] = w;
        float base = 0.0f;
        if (axis == 2) {
            base = camera_angle_of(rdram, ctx, velm_atan2_deg_reverse_minus90, d.x, d.y);
        } else if (axis == 0) {
            base = camera_angle_of(rdram, ctx, velm_atan2_deg_reverse, d.y, d.z);
        } else {
            base = camera_angle_of(rdram, ctx, velm_atan2_deg360, d.x, d.z);
        }
        const float theta = angles::wrap_add(rdram, ctx, base, velm_native_slice_displacement(w, acceleration));
        const float sin_t = angles::sin_degrees(rdram, ctx, theta, factors[axis]);
        const float cos_t = angles::cos_degrees(rdram, ctx, theta, factors[axis]);
        if (axis == 2) {
            point.y = centre.y + r_xy * sin_t;
            point.x = centre.x + r_xy * cos_t;
        } else if (axis == 0) {
            point.y = centre.y - r_yz * sin_t;
            point.z = centre.z + r_yz * cos_t;
        } else {
            point.x = centre.x + r_xz * sin_t;
            point.z = centre.z + r_xz * cos_t;
        }
    }
    return point;
}

// Whether a heading override replaces the computed angle: the target's takes any value of 0 or
// more, the eye's any value but exactly -1.
enum class CameraOverride { kNotNegative, kNotMinusOne };

bool camera_override_applies(CameraOverride rule, float override_angle) {
    return rule == CameraOverride::kNotNegative ? override_angle >= 0.0f : override_angle != -1.0f;
}

// Moves `point` along the pitch heading, then along the yaw heading, of `row` while each runs.
Vector3 camera_advance(std::uint8_t* rdram, guest_context* ctx, const velm_cutscene_camera_controller& c,
                       std::int32_t row, Heading heading, Vector3 point, const std::uint32_t (&factors)[2],
                       CameraOverride rule) {
    namespace angles = player_angles;
    const float own[2] = {heading.pitch, heading.yaw};
    for (std::int32_t axis = 0; axis < 2; ++axis) {
        const auto i = static_cast<std::uint32_t>(entry_index(row, axis));
        if (c.heading_counter[i] == 0) {
            continue;
        }
        const float override_angle = c.heading_override[i];
        const float angle = camera_override_applies(rule, override_angle) ? override_angle : own[axis];
        const float acceleration = c.heading_acceleration[i];
        const float speed = c.heading_speed[i] + velm_native_slice_scale_float(acceleration);
        c.heading_speed[i] = speed;
        const float s = velm_native_slice_displacement(speed, acceleration);
        const float sin_t = angles::sin_degrees(rdram, ctx, angle, factors[axis]);
        const float cos_t = angles::cos_degrees(rdram, ctx, angle, factors[axis]);
        if (axis == 0) {
            point.y = point.y - s * sin_t;
        } else {
            point.x = point.x + s * sin_t;
        }
        point.z = point.z + s * cos_t;
    }
    return point;
}

}  // namespace

void velm_cutscene_camera_tick_channels(std::uint8_t* rdram, guest_context* ctx) {
    const velm_cutscene_camera_controller c{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    camera_tick(c.counter, [&](std::uint32_t i) {
        c.speed[i] = 0.0f;
        c.acceleration[i] = 0.0f;
    });
}

void velm_cutscene_camera_tick_rotations(std::uint8_t* rdram, guest_context* ctx) {
    const velm_cutscene_camera_controller c{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    camera_tick(c.rotation_counter, [&](std::uint32_t i) {
        c.rotation_started[i] = 0;
        c.rotation_speed[i] = 0.0f;
        c.rotation_acceleration[i] = 0.0f;
    });
}

void velm_cutscene_camera_tick_headings(std::uint8_t* rdram, guest_context* ctx) {
    const velm_cutscene_camera_controller c{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    camera_tick(c.heading_counter, [&](std::uint32_t i) {
        c.heading_started[i] = 0;
        c.heading_speed[i] = 0.0f;
        c.heading_acceleration[i] = 0.0f;
        c.heading_override[i] = 0.0f;
    });
}

void velm_cutscene_camera_step_target(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    camera_linear_channel_step(s.controller, kChannelTarget);
    camera_put_target_at_origin(s.camera);
}

// The target follows the actor while it is in use; the offset moves by its speed alone.
void velm_cutscene_camera_step_follow(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const velm_cutscene_camera_controller& c = s.controller;
    const std::int16_t k = c.followed_actor;
    if (actor_in_use(s.mem, k)) {
        const velm_cutscene_actor actor = velm_cutscene_actors{s.mem, kCutsceneActors}[static_cast<std::uint32_t>(k)];
        set_channel_vector(c, kChannelTarget, {actor.value[0], actor.value[1], actor.value[2]});
        for (std::int32_t axis = 0; axis < kCameraAxes; ++axis) {
            const auto i = static_cast<std::uint32_t>(entry_index(kChannelOffset, axis));
            c.value[i] = c.value[i] + velm_native_slice_scale_float(c.speed[i]);
        }
    }
    const Vector3 offset = channel_vector(c, kChannelOffset);
    s.camera.target_x = offset.x;
    s.camera.target_y = offset.y;
    s.camera.target_z = offset.z;
}

void velm_cutscene_camera_step_angles(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const velm_cutscene_camera_controller& c = s.controller;
    for (std::int32_t axis = 0; axis < kCameraAxes; ++axis) {
        const auto i = static_cast<std::uint32_t>(entry_index(kChannelAngles, axis));
        const float acceleration = c.acceleration[i];
        const float w = c.speed[i] + velm_native_slice_scale_float(acceleration);
        c.speed[i] = w;
        const float d = velm_native_in_continuous_slice() ? velm_native_slice_angle_advance(w, acceleration) : w;
        c.value[i] = player_angles::wrap_add(rdram, ctx, c.value[i], d);
    }
    const Vector3 a = channel_vector(c, kChannelAngles);
    s.camera.pitch = a.x;
    s.camera.yaw = a.y;
    s.camera.cleared_with_yaw = a.z;
}

void velm_cutscene_camera_step_distance(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const auto i = static_cast<std::uint32_t>(entry_index(kChannelDistance, 0));
    camera_linear_step(s.controller, i);
    s.camera.distance = s.controller.value[i];
}

void velm_cutscene_camera_step_eye(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    camera_linear_channel_step(s.controller, kChannelEye);
    camera_put_eye(s.camera, s.controller);
}

// The target turns about the eye.
void velm_cutscene_camera_rotate_target(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const velm_cutscene_camera_controller& c = s.controller;
    const Vector3 t = channel_vector(c, kChannelTarget);
    const Vector3 e = channel_vector(c, kChannelEye);
    set_channel_vector(c, kChannelTarget,
                       camera_turn(rdram, ctx, c, kRowTarget, camera_difference(t, e), e, t, kTargetRotationFactors));
    camera_put_target_at_origin(s.camera);
}

// The eye turns about the target; looking at an actor, its radius is taken from the target plus
// the offset (the offset's share of the slice inside the native equations), its centre is the
// plain target.
void velm_cutscene_camera_rotate_eye(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const velm_cutscene_camera_controller& c = s.controller;
    const Vector3 t = channel_vector(c, kChannelTarget);
    const Vector3 e = channel_vector(c, kChannelEye);
    Vector3 focus = t;
    if (c.state == kLookAtActor) {
        Vector3 o = channel_vector(c, kChannelOffset);
        if (velm_native_in_cutscene_equations()) {
            o = {velm_native_slice_scale_float(o.x), velm_native_slice_scale_float(o.y),
                 velm_native_slice_scale_float(o.z)};
        }
        focus = {t.x + o.x, t.y + o.y, t.z + o.z};
    }
    set_channel_vector(c, kChannelEye,
                       camera_turn(rdram, ctx, c, kRowEye, camera_difference(e, focus), t, e, kEyeRotationFactors));
    camera_put_eye(s.camera, c);
}

// Looking from the eye, the target's heading is the line of sight; orbiting, it is the angles.
void velm_cutscene_camera_advance_target(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const velm_cutscene_camera_controller& c = s.controller;
    const Vector3 t = channel_vector(c, kChannelTarget);
    const Vector3 e = channel_vector(c, kChannelEye);
    Heading heading{};
    if (c.state == kLookAtTarget) {
        heading = heading_of_vector(rdram, ctx, camera_difference(e, t));
    } else {
        const Vector3 a = channel_vector(c, kChannelAngles);
        heading = {a.x, a.y};
    }
    set_channel_vector(
        c, kChannelTarget,
        camera_advance(rdram, ctx, c, kRowTarget, heading, t, kTargetHeadingFactors, CameraOverride::kNotNegative));
    camera_put_target_at_origin(s.camera);
}

// The eye moves along the heading from itself to the target.
void velm_cutscene_camera_advance_eye(std::uint8_t* rdram, guest_context* ctx) {
    const CameraStep s = camera_step(rdram, ctx);
    const velm_cutscene_camera_controller& c = s.controller;
    const Vector3 t = channel_vector(c, kChannelTarget);
    const Vector3 e = channel_vector(c, kChannelEye);
    const Heading heading = heading_of_vector(rdram, ctx, camera_difference(t, e));
    set_channel_vector(
        c, kChannelEye,
        camera_advance(rdram, ctx, c, kRowEye, heading, e, kEyeHeadingFactors, CameraOverride::kNotMinusOne));
    camera_put_eye(s.camera, c);
}
