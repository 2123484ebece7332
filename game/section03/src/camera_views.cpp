// The look mode, the side and centre views, and the manual and fixed modes.
#include "game/section03/camera_views.h"

#include "camera_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/stage_setup.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::camera;
using namespace game::section03::camera_steps;

namespace {

constexpr std::uint32_t kStickX = game::section00::kCurrentPadStickX;
constexpr std::uint32_t kStickY = game::section00::kCurrentPadStickY;
// Controller 0's, which the manual modes read whatever the current controller is.
constexpr std::uint32_t kHeldButtons = game::section00::kPadHeld;
constexpr std::uint32_t kDeadZoneSquared = 100;

// The look mode.
constexpr float kLookDistance = 10.0f;
constexpr float kLookTargetY = 100.0f;
constexpr float kLookTicks = 10.0f;
constexpr std::int16_t kLookTransitionTicks = 10;
constexpr std::uint32_t kLookSnapThreshold = 0x80210D28;
constexpr std::uint32_t kLookYawRate = 0x80210D30;
constexpr std::uint32_t kLookPitchPerStick = 0x80210D38;
constexpr std::uint32_t kLookPitchApproach = 0x80210D40;

// The side view.
constexpr std::uint32_t kSideSetupRadians = 0x80210DD0;
constexpr std::uint32_t kSideRadians = 0x80210DD8;
constexpr std::uint32_t kSideLeadGain = 0x80210DE0;
constexpr std::uint32_t kSideLeadFraction = 0x80210DE8;
constexpr std::uint32_t kSideHeightReturn = 0x80210DF0;
constexpr std::uint32_t kSideHeightRise = 0x80210DF8;
constexpr float kSidePitch = 23.0f;
constexpr float kSideDistance = 750.0f;
constexpr float kSideTargetY = 50.0f;
constexpr float kSideProbeReach = 700.0f;

// The centre view.
constexpr std::uint32_t kCentreRadians = 0x80210E00;
constexpr std::uint32_t kCentreHeightReturn = 0x80210E08;
constexpr std::uint32_t kCentrePitchApproach = 0x80210E10;
constexpr std::uint32_t kCentreHeightPitch = 0x80210E18;
constexpr std::uint32_t kCentreHeightRise = 0x80210E20;
constexpr std::uint32_t kCentreYawApproach = 0x80210E28;
constexpr float kCentreTargetY = 100.0f;
constexpr float kCentrePitch = 30.0f;
constexpr float kCentreDistance = 500.0f;
constexpr float kCentreCloseReach = 200.0f;
constexpr float kCentreSearchTargetY = 300.0f;
constexpr float kCentreSearchStart = 200.0f;
constexpr float kCentreSearchStep = 10.0f;
constexpr float kCentreSearchLowest = 10.0f;
constexpr float kCentreSearchPitchStep = 2.0f;

// The manual modes.
constexpr float kManualTurn = 4.0f;
constexpr float kManualZoom = 20.0f;
constexpr float kManualNearest = 20.0f;

constexpr float kFixedTargetY = 100.0f;

velm_room_record current_room(const GuestMemory& mem) { return {mem, mem.u32(velm_world_globals::kCurrentRoom)}; }

float step_of(float difference) { return difference != 0.0f ? difference / kLookTicks : 0.0f; }

// The lateral and depth leads of the side view, by the field of view.
struct SideLeads {
    float lateral;
    float depth;
};

SideLeads side_leads(const GuestMemory& mem) {
    if (mem.f32(velm_world_globals::kFieldOfView) == 45.0f) {
        return {200.0f, 100.0f};
    }
    return {100.0f, 80.0f};
}

// Which side of the player the side view leads to: the lateral lead turned when a wall lies
// 700 units to that side, none for a player stopped against a wall.
float side_test(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, float lateral) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    camera.target_z = 0.0f;
    camera.distance = 0.0f;
    camera.target_x = player.rotation_y <= 180.0f ? kSideProbeReach : -kSideProbeReach;
    const EyeProbe probe = probe_eye_full(rdram, ctx, camera.address());
    if (probe.blocked && probe.side) {
        lateral = -lateral;
    }
    if (lateral > 0.0f && player_params(mem).wall_mask != 0) {
        const float moved = player.x - mem.f32(kSidePreviousX);
        if (moved <= 1.0f && moved >= -1.0f) {
            lateral = 0.0f;
        }
    }
    return lateral;
}

// The lead's step on one axis, at most n + 3 a tick.
float side_lead_step(float difference, double gain, double fraction, std::uint8_t n) {
    const float cap = static_cast<float>(n + 3);
    double step = fraction * gain * static_cast<double>(difference);
    if (velm_native_in_continuous_slice() && gain > 0.0 && gain * fraction < 1.0) {
        step = velm_native_capped_approach(difference, gain * fraction, cap);
    }
    return limited(static_cast<float>(step), cap);
}

}  // namespace

void velm_camera_mode2_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, kWorldCamera};
    const float distance = camera.distance;
    mem.set_f32(kLookDistanceStep, distance > kLookDistance ? (distance - kLookDistance) / kLookTicks : 0.0f);
    const float desired = wrap_add(rdram, ctx, player_record(mem).rotation_y, -180.0f);
    mem.set_f32(kLookYawStep, step_of(into_half_turn(desired - camera.yaw)));
    float pitch = camera.pitch;
    if (pitch > 180.0f) {
        pitch -= 360.0f;
    }
    mem.set_f32(kLookPitchStep, step_of(-pitch));
    mem.set_f32(kLookTargetSteps[0], step_of(-camera.target_x));
    mem.set_f32(kLookTargetSteps[1], step_of(kLookTargetY - camera.target_y));
    mem.set_f32(kLookTargetSteps[2], step_of(-camera.target_z));
    mem.set_s16(kLookCounter, 0);
    mem.set_s16(kLookPhase, 0);
}

void velm_camera_mode2(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (mem.s16(kLookPhase) == 0) {
        camera.distance = camera.distance - velm_native_slice_scale_float(mem.f32(kLookDistanceStep));
        add_yaw(rdram, ctx, camera, velm_native_slice_scale_float(mem.f32(kLookYawStep)));
        add_pitch(rdram, ctx, camera, velm_native_slice_scale_float(mem.f32(kLookPitchStep)));
        if (velm_native_slice_ends_source_tick()) {
            mem.set_s16(kLookCounter, static_cast<std::int16_t>(mem.s16(kLookCounter) + 1));
        }
        camera.target_x = camera.target_x + velm_native_slice_scale_float(mem.f32(kLookTargetSteps[0]));
        camera.target_y = camera.target_y + velm_native_slice_scale_float(mem.f32(kLookTargetSteps[1]));
        camera.target_z = camera.target_z + velm_native_slice_scale_float(mem.f32(kLookTargetSteps[2]));
        if (mem.s16(kLookCounter) == kLookTransitionTicks) {
            mem.set_s16(kLookPhase, 1);
        }
        return;
    }
    const float stick_x = mem.f32(kStickX);
    const float stick_y = mem.f32(kStickY);
    float d = 0.0f;
    if (stick_x * stick_x + stick_y * stick_y >= static_cast<float>(kDeadZoneSquared)) {
        add_yaw(rdram, ctx, camera, times(-stick_x, velm_native_slice_scale_double(mem.f64(kLookYawRate))));
        float t = times(stick_y, mem.f64(kLookPitchPerStick));
        if (t < 0.0f) {
            t += 360.0f;
        }
        d = into_half_turn(t - camera.pitch);
    } else {
        d = -camera.pitch;
        if (static_cast<double>(d) >= mem.f64(kLookSnapThreshold)) {
            camera.pitch = 0.0f;
            return;
        }
        if (d < -180.0f) {
            d = wrap_add(rdram, ctx, d, 360.0f);
        }
    }
    add_pitch(rdram, ctx, camera, times(d, velm_native_approach_coefficient(mem.f64(kLookPitchApproach))));
}

void velm_camera_mode6_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, kWorldCamera};
    const velm_object_record player = player_record(mem);
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.target_y = kSideTargetY;
    camera.pitch = kSidePitch;
    mem.set_f32(kSideHeightBefore, 0.0f);
    mem.set_f32(kSidePreviousY, player.y);
    mem.set_f32(kSidePreviousX, player.x);
    const SideLeads leads = side_leads(mem);
    const float lateral = side_test(rdram, ctx, camera, leads.lateral);
    camera.target_x = lateral * sin_degrees(rdram, ctx, player.rotation_y, kSideSetupRadians);
    camera.target_z = leads.depth * cos_degrees(rdram, ctx, player.rotation_y, kSideSetupRadians);
    camera.distance = kSideDistance;
}

void velm_camera_mode6(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    const float h = mem.f32(kSidePreviousY) - player.y;
    camera.yaw = 0.0f;
    camera.pitch = kSidePitch;
    const float x0 = camera.target_x;
    const float z0 = camera.target_z;
    camera.distance = 0.0f;
    const SideLeads leads = side_leads(mem);
    const float lateral = side_test(rdram, ctx, camera, leads.lateral);
    camera.target_x = x0;
    // The depth lead keeps whole units; a slice moves only its share of the way there.
    const auto whole = static_cast<float>(static_cast<std::int16_t>(guest_trunc_w(z0)));
    const float b = velm_native_slice_scale_float(1.0f);
    camera.target_z = b != 1.0f ? z0 + b * (whole - z0) : whole;

    const std::uint8_t n = player_params(mem).stick_level;
    const double gain = static_cast<double>(n + 4) * mem.f64(kSideLeadGain);
    const double fraction = mem.f64(kSideLeadFraction);
    const float lateral_goal = lateral * sin_degrees(rdram, ctx, player.rotation_y, kSideRadians);
    const float depth_goal = leads.depth * cos_degrees(rdram, ctx, player.rotation_y, kSideRadians);
    const float dx = side_lead_step(lateral_goal - camera.target_x, gain, fraction, n);
    const float dz = side_lead_step(depth_goal - camera.target_z, gain, fraction, n);
    camera.target_x = camera.target_x + dx;
    camera.target_z = camera.target_z + dz;
    camera.distance = kSideDistance;

    if (flying(mem)) {
        camera.target_y = plus_times(camera.target_y, h, mem.f64(kSideHeightRise));
        if (h > 0.0f && camera.target_y > mem.f32(kSideHeightBefore)) {
            camera.target_y = mem.f32(kSideHeightBefore);
        }
    } else {
        mem.set_f32(kSideHeightBefore, camera.target_y);
        camera.target_y =
            toward(camera.target_y, kSideTargetY, velm_native_approach_coefficient(mem.f64(kSideHeightReturn)));
    }
    shake(rdram, ctx, camera.address());
    mem.set_f32(kSidePreviousY, player.y);
    mem.set_f32(kSidePreviousX, player.x);
}

void velm_camera_mode9_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kCentreTargetY, kCentrePitch, kCentreDistance);
    mem.set_s16(kCentreClose, 0);
    mem.set_f32(kCentrePitchGoal, kCentrePitch);
    mem.set_f32(kCentrePreviousY, player_record(mem).y);
}

void velm_camera_mode9(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    const float h = mem.f32(kCentrePreviousY) - player.y;
    // The eye above the world's origin: the distance from there to the player at this pitch.
    const float x = -player.x;
    const float y = camera.distance * sin_degrees(rdram, ctx, camera.pitch, kCentreRadians);
    const float z = -player.z;
    camera.distance = square_root(rdram, ctx, x * x + y * y + z * z);
    camera.target_x = 0.0f;
    camera.target_z = 0.0f;

    if (flying(mem)) {
        if (camera.pitch < kHeightPitchLimit) {
            add_pitch(rdram, ctx, camera, times(h, mem.f64(kCentreHeightPitch)));
        }
        camera.target_y = plus_times(camera.target_y, h, mem.f64(kCentreHeightRise));
        if (h > 0.0f && camera.target_y > kCentreTargetY) {
            camera.target_y = kCentreTargetY;
        }
        if (camera.distance < kCentreCloseReach) {
            mem.set_s16(kCentreClose, 1);
        }
    } else {
        camera.target_y =
            toward(camera.target_y, kCentreTargetY, velm_native_approach_coefficient(mem.f64(kCentreHeightReturn)));
        const float d = into_half_turn(mem.f32(kCentrePitchGoal) - camera.pitch);
        add_pitch(rdram, ctx, camera, times(d, velm_native_approach_coefficient(mem.f64(kCentrePitchApproach))));
        if (camera.distance < kCentreDistance) {
            camera.distance = kCentreDistance;
        }
        mem.set_s16(kCentreClose, 0);
    }

    if (mem.s16(kCentreClose) != 0) {
        const float e = into_half_turn(wrap_add(rdram, ctx, player.rotation_y, -180.0f) - camera.yaw);
        add_yaw(rdram, ctx, camera, times(e, velm_native_approach_coefficient(mem.f64(kCentreYawApproach))));
    } else {
        camera.yaw = wrap_add(rdram, ctx, heading_of(rdram, ctx, player.x, player.z), 180.0f);
    }

    if (camera.pitch <= kCentrePitch) {
        const float kept_pitch = camera.pitch;
        const float kept_target_y = camera.target_y;
        const float kept_distance = camera.distance;
        camera.pitch = kCentrePitch;
        camera.target_y = kCentreSearchTargetY;
        camera.distance = kCentreSearchStart;
        if (kept_distance > kCentreSearchStart) {
            do {
                if (eye_blocked(rdram, ctx, camera.address())) {
                    if (camera.pitch <= kCentreSearchLowest) {
                        break;
                    }
                    add_pitch(rdram, ctx, camera, -kCentreSearchPitchStep);
                    camera.distance = kCentreSearchStart;
                }
                camera.distance = camera.distance + kCentreSearchStep;
            } while (camera.distance < kept_distance);
        }
        mem.set_f32(kCentrePitchGoal, camera.pitch);
        camera.pitch = kept_pitch;
        camera.target_y = kept_target_y;
        camera.distance = kept_distance;
    }
    shake(rdram, ctx, camera.address());
    mem.set_f32(kCentrePreviousY, player.y);
}

void velm_camera_mode0(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint16_t held = mem.u16(kHeldButtons);
    if ((held & osemu::kContButtonCRight) != 0) {
        add_yaw(rdram, ctx, camera, velm_native_slice_scale_float(kManualTurn));
    }
    if ((held & osemu::kContButtonCLeft) != 0) {
        add_yaw(rdram, ctx, camera, velm_native_slice_scale_float(-kManualTurn));
    }
    if ((held & osemu::kContButtonCUp) != 0) {
        add_pitch(rdram, ctx, camera, velm_native_slice_scale_float(kManualTurn));
    }
    if ((held & osemu::kContButtonCDown) != 0) {
        add_pitch(rdram, ctx, camera, velm_native_slice_scale_float(-kManualTurn));
    }
    const float zoom = velm_native_in_continuous_slice() ? velm_native_slice_scale_float(kManualZoom) : kManualZoom;
    if ((held & osemu::kContButtonDown) != 0) {
        camera.distance = camera.distance + zoom;
    }
    if ((held & osemu::kContButtonUp) != 0) {
        camera.distance = camera.distance - zoom;
        if (camera.distance < kManualNearest) {
            camera.distance = kManualNearest;
        }
    }
}

namespace {

// Mode 7's pose from the room, stored into `camera`.
void store_room_pose(const GuestMemory& mem, const velm_camera& camera) {
    const velm_room_record room = current_room(mem);
    camera.target_x = static_cast<float>(room.camera_x);
    camera.target_y = static_cast<float>(room.camera_y);
    camera.target_z = static_cast<float>(room.camera_z);
    camera.pitch = static_cast<float>(room.camera_pitch);
    camera.yaw = static_cast<float>(room.camera_yaw);
    camera.distance = static_cast<float>(room.camera_distance);
}

}  // namespace

void velm_camera_mode7_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, kWorldCamera};
    store_room_pose(mem, camera);
    camera.cleared_with_yaw = 0.0f;
}

void velm_camera_mode7(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    store_room_pose(mem, camera);
    GuestCall{rdram, ctx}
        .f12(camera.target_x)
        .f14(camera.target_y)
        .arg_float_bits(camera.target_z)
        .call(velm_view_point_set);
}

void velm_camera_mode8_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kFixedTargetY, 0.0f, 0.0f);
    const velm_room_record room = current_room(mem);
    mem.set_f32(kFixedEyePoint[0], static_cast<float>(room.camera_x));
    mem.set_f32(kFixedEyePoint[1], static_cast<float>(room.camera_y));
    mem.set_f32(kFixedEyePoint[2], static_cast<float>(room.camera_z));
}

void velm_camera_mode8(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    camera.target_y = kFixedTargetY;
    const float dx = player.x - mem.f32(kFixedEyePoint[0]);
    const float dy = player.y - mem.f32(kFixedEyePoint[1]);
    const float dz = player.z - mem.f32(kFixedEyePoint[2]);
    camera.yaw = wrap_add(rdram, ctx, heading_of(rdram, ctx, dx, dz), -180.0f);
    camera.distance = square_root(rdram, ctx, dx * dx + dy * dy + dz * dz);
    camera.pitch =
        GuestCall{rdram, ctx}.f12(dy).f14(square_root(rdram, ctx, dx * dx + dz * dz)).call(velm_atan2_deg_reverse).f0();
}
