// The follow cameras 5, 4 and 3. Modes 5 and 4 are one camera run on two sets of words and
// constants; mode 4 lacks the far-side turn and the ground-ahead tilt and levels its pitch at 15.
#include "game/section03/camera_follow.h"

#include "camera_steps.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/simulation_time.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::camera;
using namespace game::section03::camera_steps;

namespace {

constexpr float kFarDistance = 700.0f;
constexpr float kNearDistance = 500.0f;
constexpr float kStartPitch = 15.0f;
constexpr float kTargetHeight = 100.0f;
constexpr float kSwingStartDistance = 100.0f;
constexpr float kSwingDistanceStep = 20.0f;
constexpr std::int16_t kSwingTicks = 6;
constexpr float kLeadRadius = 30.0f;
constexpr float kSearchStart = 100.0f;
constexpr float kSearchStep = 10.0f;
constexpr float kSideSearchStart = 10.0f;
constexpr float kSideSearchStep = 5.0f;
constexpr float kSideSearchEnd = 300.0f;
constexpr float kRefineStep = 2.0f;
constexpr std::int16_t kSideTurnLast = 6;
constexpr std::int16_t kFarTurnTicks = 10;
constexpr float kDistanceJump = 30.0f;
constexpr float kDistanceCut = 25.0f;
constexpr float kGroundProbePitch = 15.0f;
constexpr float kGroundProbeHeight = 50.0f;
constexpr float kTiltLimit = 89.0f;

// The constants of the module's data each of the two cameras reads (doubles).
struct FollowConstants {
    std::uint32_t retention_near, retention_wide;
    std::uint32_t turn_rate, turn_rate_negative, turn_rate_positive;
    std::uint32_t drag_radians;
    std::uint32_t recovery;
    std::uint32_t recentre;
    std::uint32_t lead_radians;
    std::uint32_t lead;
    std::uint32_t side_probe_out, side_probe_back;
    std::uint32_t side_turn;
    std::uint32_t height_return;
    std::uint32_t pitch_approach;
    std::uint32_t height_pitch, height_rise;
    // Mode 5 alone.
    std::uint32_t far_turn;
    std::uint32_t ground_radians;
};

struct FollowCamera {
    FollowWords words;
    FollowConstants constants;
    // Mode 5's far-side turn and ground-ahead tilt; mode 4 instead levels its pitch at 15.
    bool looks_at_ground;
};

constexpr FollowCamera kMode5{kMode5Words,
                              {0x80210C90, 0x80210C98, 0x80210CA0, 0x80210CA8, 0x80210CB0, 0x80210CB8, 0x80210CC0,
                               0x80210CC8, 0x80210CD0, 0x80210CD8, 0x80210CE0, 0x80210CE8, 0x80210CF0, 0x80210D00,
                               0x80210D10, 0x80210D18, 0x80210D20, 0x80210CF8, 0x80210D08},
                              true};
constexpr FollowCamera kMode4{
    kMode4Words,
    {0x80210D48, 0x80210D50, 0x80210D58, 0x80210D60, 0x80210D68, 0x80210D70, 0x80210D78, 0x80210D80, 0x80210D88,
     0x80210D90, 0x80210D98, 0x80210DA0, 0x80210DA8, 0x80210DB0, 0x80210DB8, 0x80210DC0, 0x80210DC8, 0, 0},
    false};

void set_player_byte1(std::uint8_t* rdram, guest_context* ctx, std::uint32_t value) {
    GuestCall{rdram, ctx}.arg(value).call(velm_player_params_set_byte1);
}

// Grows the distance by `step` while the eye is free and the distance below `end`; true when a
// probe met the wall.
bool grow_while_free(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, float step, float end) {
    for (;;) {
        if (eye_blocked(rdram, ctx, camera.address())) {
            return true;
        }
        if (!(camera.distance < end)) {
            return false;
        }
        camera.distance = camera.distance + step;
    }
}

void save_player_position(const GuestMemory& mem, const FollowWords& w) {
    const velm_object_record player = player_record(mem);
    mem.set_f32(w.previous_x, player.x);
    mem.set_f32(w.previous_y, player.y);
    mem.set_f32(w.previous_z, player.z);
}

// The words both follow cameras start from; the two distances are the caller's.
void clear_follow_words(const GuestMemory& mem, const FollowWords& w) {
    mem.set_s16(w.swing_counter, 0);
    mem.set_s16(w.side_counter, 0);
    mem.set_s16(w.blocked, 0);
    mem.set_s16(w.far_counter, 0);
    mem.set_f32(w.previous_error, 0.0f);
    mem.set_f32(w.height_before, 0.0f);
    mem.set_f32(w.swing_step, 0.0f);
    save_player_position(mem, w);
}

void set_follow_distances(const GuestMemory& mem, const FollowWords& w, float distance) {
    mem.set_f32(w.desired_distance, distance);
    mem.set_f32(w.previous_distance, distance);
}

// The world camera behind the player's heading turned by `turn`, at pitch 15 and distance 700.
void place_behind(std::uint8_t* rdram, guest_context* ctx, float turn) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, kWorldCamera};
    camera.target_x = 0.0f;
    camera.target_z = 0.0f;
    camera.target_y = kTargetHeight;
    camera.pitch = kStartPitch;
    camera.yaw = wrap_add(rdram, ctx, player_record(mem).rotation_y, turn);
    camera.cleared_with_yaw = 0.0f;
    camera.distance = kFarDistance;
}

// The yaw error filtered against the last tick's and the turn it asks for (steps 2 to 4).
struct YawError {
    float error;
    float turn;
};

YawError yaw_error(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f) {
    const GuestMemory mem{rdram};
    const FollowConstants& k = f.constants;
    const velm_object_record player = player_record(mem);
    float e = into_half_turn(wrap_add(rdram, ctx, player.rotation_y, -180.0f) - camera.yaw);
    const float p = mem.f32(f.words.previous_error);
    const float magnitude = e < 0.0f ? -e : e;
    if (magnitude < 90.0f) {
        e = toward(e, p, velm_native_slice_retention(mem.f64(k.retention_near)));
    } else if (magnitude < 150.0f) {
        e = toward(e, p, velm_native_slice_retention(mem.f64(k.retention_wide)));
    }
    float t = 0.0f;
    const float filtered = e < 0.0f ? -e : e;
    if (filtered >= 1.0f && filtered < 90.0f) {
        t = times(e, velm_native_slice_scale_double(mem.f64(k.turn_rate)));
    } else if (e >= 90.0f && e <= 150.0f) {
        t = times(180.0f - e, velm_native_slice_scale_double(mem.f64(k.turn_rate_positive)));
    } else if (e >= -150.0f && e <= -90.0f) {
        t = times(-(e + 180.0f), velm_native_slice_scale_double(mem.f64(k.turn_rate_negative)));
    }
    return YawError{e, t};
}

// Step 5: the eye offset dragged by the player's horizontal movement gives the distance.
void drag(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f, float e) {
    const GuestMemory mem{rdram};
    const FollowConstants& k = f.constants;
    const FollowWords& w = f.words;
    const velm_object_record player = player_record(mem);
    const float saved_x = camera.target_x;
    const float saved_y = camera.target_y;
    const float saved_z = camera.target_z;
    const float g = wrap_add(rdram, ctx, 360.0f - camera.yaw, 90.0f);
    const float d = camera.distance;
    const float cos_pitch = cos_degrees(rdram, ctx, camera.pitch, k.drag_radians);
    float x = d * cos_pitch * cos_degrees(rdram, ctx, g, k.drag_radians);
    const float y = d * sin_degrees(rdram, ctx, camera.pitch, k.drag_radians);
    float z = d * cos_pitch * sin_degrees(rdram, ctx, g, k.drag_radians);
    const float magnitude = e < 0.0f ? -e : e;
    if ((magnitude > 90.0f && d > kNearDistance) || (magnitude < 90.0f && d < kFarDistance)) {
        x += mem.f32(w.previous_x) - player.x;
        z += mem.f32(w.previous_z) - player.z;
    }
    float distance = square_root(rdram, ctx, x * x + y * y + z * z);
    if (distance > kFarDistance) {
        distance = kFarDistance;
    }
    if (distance < kNearDistance) {
        distance = toward(distance, kNearDistance, mem.f64(k.recovery));
    }
    camera.distance = distance;
    camera.target_x = saved_x;
    camera.target_y = saved_y;
    camera.target_z = saved_z;
    mem.set_f32(w.desired_distance, distance);
}

// Step 6: true while the Z swing runs, which ends the tick early.
bool swing(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowWords& w, float e) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    if (player.state == player_state::kArrival || message_pending(rdram, ctx)) {
        return false;
    }
    const float magnitude = e < 0.0f ? -e : e;
    if (mem.s16(w.swing_counter) == 0 && (mem.u16(kNewPress) & osemu::kContButtonZ) != 0 && magnitude > 5.0f) {
        set_player_byte1(rdram, ctx, 1);
        mem.set_f32(w.swing_step, e / 5.0f);
        mem.set_s16(w.swing_counter, 1);
    }
    if (mem.s16(w.swing_counter) == 0) {
        return false;
    }
    add_yaw(rdram, ctx, camera, velm_native_slice_scale_float(mem.f32(w.swing_step)));
    camera.distance = kSwingStartDistance;
    const float desired = mem.f32(w.desired_distance);
    if (desired > kSwingStartDistance) {
        while (!eye_blocked(rdram, ctx, camera.address()) && camera.distance < desired) {
            camera.distance = camera.distance + kSwingDistanceStep;
        }
    }
    if (velm_native_slice_ends_source_tick()) {
        mem.set_s16(w.swing_counter, static_cast<std::int16_t>(mem.s16(w.swing_counter) + 1));
    }
    mem.set_f32(w.previous_distance, camera.distance);
    if (mem.s16(w.swing_counter) != kSwingTicks) {
        return true;
    }
    set_player_byte1(rdram, ctx, 0);
    mem.set_s16(w.swing_counter, 0);
    return false;
}

// Step 7: the target leads ahead of the player, or drifts back to the player while the
// auto-turn is frozen.
void lead(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowConstants& k, float t) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    if (player_params(mem).stick_level == 0 || player.state == player_state::kArrival || message_pending(rdram, ctx)) {
        const double c = velm_native_approach_coefficient(mem.f64(k.recentre));
        camera.target_x = toward(camera.target_x, 0.0f, c);
        camera.target_z = toward(camera.target_z, 0.0f, c);
        return;
    }
    add_yaw(rdram, ctx, camera, t);
    const float a = wrap_add(rdram, ctx, player.rotation_y, 180.0f);
    const double c = velm_native_approach_coefficient(mem.f64(k.lead));
    camera.target_x = toward(camera.target_x, kLeadRadius * sin_degrees(rdram, ctx, a, k.lead_radians), c);
    camera.target_z = toward(camera.target_z, kLeadRadius * cos_degrees(rdram, ctx, a, k.lead_radians), c);
}

// Step 9: the longest free line of sight.
void search(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f, float e) {
    const GuestMemory mem{rdram};
    const FollowWords& w = f.words;
    const float magnitude = e < 0.0f ? -e : e;
    if (magnitude <= 90.0f) {
        if (mem.s16(w.side_counter) == 0) {
            add_yaw(rdram, ctx, camera, times(-e, mem.f64(f.constants.side_probe_out)));
            camera.distance = kSideSearchStart;
            if (grow_while_free(rdram, ctx, camera, kSideSearchStep, kSideSearchEnd)) {
                mem.set_s16(w.side_counter, 1);
            }
            add_yaw(rdram, ctx, camera, times(e, mem.f64(f.constants.side_probe_back)));
        }
        camera.distance = kSearchStart;
        if (grow_while_free(rdram, ctx, camera, kSearchStep, kFarDistance)) {
            mem.set_s16(w.blocked, 1);
        }
    } else {
        camera.distance = kSearchStart;
        const float desired = mem.f32(w.desired_distance);
        if (desired > kSearchStart) {
            for (;;) {
                if (eye_blocked(rdram, ctx, camera.address())) {
                    mem.set_s16(w.far_counter, 1);
                    mem.set_s16(w.blocked, 1);
                    break;
                }
                mem.set_s16(w.blocked, 0);
                if (!(camera.distance < desired)) {
                    break;
                }
                camera.distance = camera.distance + kSearchStep;
            }
        }
    }
    if (mem.s16(w.blocked) == 0) {
        camera.distance = mem.f32(w.desired_distance);
        return;
    }
    camera.distance = camera.distance - kSearchStep;
    if (camera.distance < kFarDistance) {
        while (camera.distance < kFarDistance && !eye_blocked(rdram, ctx, camera.address())) {
            camera.distance = camera.distance + kRefineStep;
        }
    }
}

// A tick counter that runs while nonzero and returns to 0 on reaching `end`.
void count_tick(const GuestMemory& mem, std::uint32_t counter, std::int16_t end) {
    if (!velm_native_slice_ends_source_tick()) {
        return;
    }
    const auto next = static_cast<std::int16_t>(mem.s16(counter) + 1);
    mem.set_s16(counter, next >= end ? 0 : next);
}

// Steps 10 and 11: the turns after a wall beside or behind the line of sight.
void side_turns(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f, float e,
                float t) {
    const GuestMemory mem{rdram};
    const FollowWords& w = f.words;
    if (mem.s16(w.side_counter) != 0) {
        add_yaw(rdram, ctx, camera, times(t, mem.f64(f.constants.side_turn)));
        camera.distance = mem.f32(w.previous_distance);
        count_tick(mem, w.side_counter, kSideTurnLast + 1);
    }
    if (!f.looks_at_ground || mem.s16(w.far_counter) == 0) {
        return;
    }
    const float magnitude = e < 0.0f ? -e : e;
    const float turn = magnitude > 175.0f ? 5.0f : times(e, mem.f64(f.constants.far_turn));
    add_yaw(rdram, ctx, camera, velm_native_slice_scale_float(turn));
    count_tick(mem, w.far_counter, kFarTurnTicks);
}

// Step 12: outside the swing the distance moves by at most 30 a tick, cut back to 25.
void limit_distance_rate(const velm_camera& camera, const FollowCamera& f, float q) {
    const float cut = f.looks_at_ground ? kDistanceCut : velm_native_slice_scale_float(kDistanceCut);
    if (q - camera.distance > kDistanceJump) {
        camera.distance = q - cut;
    } else if (q - camera.distance < -kDistanceJump) {
        camera.distance = q + cut;
    }
}

// The height rule of a flying player: the pitch and target follow the height change.
void follow_height_change(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f,
                          float h) {
    const GuestMemory mem{rdram};
    if (camera.pitch < kHeightPitchLimit) {
        add_pitch(rdram, ctx, camera, times(h, mem.f64(f.constants.height_pitch)));
    }
    camera.target_y = plus_times(camera.target_y, h, mem.f64(f.constants.height_rise));
    const float bound = mem.f32(f.words.height_before);
    if (h > 0.0f && camera.target_y > bound) {
        camera.target_y = bound;
    }
}

// Mode 5's step 13 on the ground: the tilt after what lies ahead of the player.
float ground_tilt(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const float kept_pitch = camera.pitch;
    const float kept_distance = camera.distance;
    camera.pitch = kGroundProbePitch;
    camera.target_y = kGroundProbeHeight;
    // The eye mirrored through the target onto the player's level ahead.
    const float ahead = -(kGroundProbeHeight / sin_degrees(rdram, ctx, kGroundProbePitch, f.constants.ground_radians));
    camera.distance = ahead;
    float c = 0.0f;
    if (eye_blocked(rdram, ctx, camera.address())) {
        camera.distance = kept_distance;
        camera.pitch = kept_pitch;
        if (params.stick_level != 0) {
            const float slope = heading_of(rdram, ctx, mem.f32(f.words.height_change), kGroundProbeHeight);
            c = wrap_add(rdram, ctx, slope, kGroundProbePitch) - camera.pitch;
        }
    } else {
        const std::int32_t animation = params.animation;
        if (animation != 0 && animation != 7) {
            bool free = true;
            while (free && camera.pitch < kTiltLimit) {
                camera.pitch = camera.pitch + 1.0f;
                free = !eye_blocked(rdram, ctx, camera.address());
            }
            c = camera.pitch - kept_pitch;
        }
        camera.distance = kept_distance;
        camera.pitch = kept_pitch;
    }
    if (params.support_slot != velm_player_params::kNoObject) {
        c = 45.0f - camera.pitch;
    }
    if (params.float_mode == 1) {
        c = 20.0f - camera.pitch;
    }
    return c;
}

// Step 13 on the ground: the target height returns to 100 and the pitch to its tilt.
void level_out(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const FollowCamera& f) {
    const GuestMemory mem{rdram};
    const float y = camera.target_y;
    const float returned =
        toward(y, kTargetHeight, velm_native_approach_coefficient(mem.f64(f.constants.height_return)));
    mem.set_f32(f.words.height_before, y);
    float c = 0.0f;
    if (f.looks_at_ground) {
        c = ground_tilt(rdram, ctx, camera, f);
    } else {
        c = kStartPitch - camera.pitch;
    }
    c = into_half_turn(c);
    add_pitch(rdram, ctx, camera, times(c, velm_native_approach_coefficient(mem.f64(f.constants.pitch_approach))));
    camera.target_y = returned;
}

void follow_tick(std::uint8_t* rdram, guest_context* ctx, const FollowCamera& f) {
    const GuestMemory mem{rdram};
    const FollowWords& w = f.words;
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    const velm_player_params params = player_params(mem);

    const float h = mem.f32(w.previous_y) - player.y;
    if (params.stick_level != 0) {
        mem.set_f32(w.height_change, h);
    }
    const auto [e, t] = yaw_error(rdram, ctx, camera, f);
    drag(rdram, ctx, camera, f, e);
    if (swing(rdram, ctx, camera, w, e)) {
        return;
    }
    lead(rdram, ctx, camera, f.constants, t);
    if (mem.s16(w.blocked) != 0) {
        mem.set_f32(w.desired_distance, kFarDistance);
    }
    search(rdram, ctx, camera, f, e);
    side_turns(rdram, ctx, camera, f, e, t);
    limit_distance_rate(camera, f, mem.f32(w.previous_distance));
    if (flying(mem)) {
        follow_height_change(rdram, ctx, camera, f, h);
    } else {
        level_out(rdram, ctx, camera, f);
    }
    shake(rdram, ctx, camera.address());
    mem.set_f32(w.previous_error, e);
    mem.set_f32(w.previous_distance, camera.distance);
    save_player_position(mem, w);
}

// Mode 3's constants of the module's data (doubles).
constexpr std::uint32_t kMode3YawRate = 0x80210E30;
constexpr std::uint32_t kMode3PitchApproach = 0x80210E38;
constexpr std::uint32_t kMode3LookAhead = 0x80210E40;
constexpr std::uint32_t kMode3Radians = 0x80210E48;
constexpr std::uint32_t kMode3RecoverLookAhead = 0x80210E50;
constexpr std::uint32_t kMode3RecoverTurnBack = 0x80210E58;
constexpr float kMode3TurnLimit = 3.0f;
constexpr float kMode3PitchLimit = 70.0f;
constexpr float kMode3FrozenReach = 750.0f;
constexpr float kMode3RecoverStep = 20.0f;
constexpr float kMode3FrozenTurns = 3.0f;
constexpr float kZoomedTargetHeight = 50.0f;
constexpr std::int16_t kWallNormal = 0;
constexpr std::int16_t kWallFrozen = 1;
constexpr std::int16_t kWallRecovering = 2;

// Turns the camera by (yaw, pitch), probes, and turns back when asked.
bool probe_turned(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, float yaw, float pitch) {
    add_yaw(rdram, ctx, camera, yaw);
    add_pitch(rdram, ctx, camera, pitch);
    const bool blocked = eye_blocked(rdram, ctx, camera.address());
    add_yaw(rdram, ctx, camera, -yaw);
    add_pitch(rdram, ctx, camera, -pitch);
    return blocked;
}

// The Z swing of mode 3, which goes on with the rest of the tick; true while it runs.
bool mode3_swing(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, float e) {
    const GuestMemory mem{rdram};
    if (player_record(mem).state == player_state::kArrival) {
        return false;
    }
    const float magnitude = e < 0.0f ? -e : e;
    if (mem.s16(kMode3SwingCounter) == 0 && (mem.u16(kNewPress) & osemu::kContButtonZ) != 0 && magnitude > 5.0f) {
        set_player_byte1(rdram, ctx, 1);
        mem.set_f32(kMode3SwingStep, e / 5.0f);
        mem.set_s16(kMode3SwingCounter, 1);
    }
    if (mem.s16(kMode3SwingCounter) == 0) {
        return false;
    }
    add_yaw(rdram, ctx, camera, velm_native_slice_scale_float(mem.f32(kMode3SwingStep)));
    if (velm_native_slice_ends_source_tick()) {
        mem.set_s16(kMode3SwingCounter, static_cast<std::int16_t>(mem.s16(kMode3SwingCounter) + 1));
    }
    if (mem.s16(kMode3SwingCounter) == kSwingTicks) {
        set_player_byte1(rdram, ctx, 0);
        mem.set_s16(kMode3SwingCounter, 0);
    }
    return true;
}

// The eye held at the frozen world point, aimed at the player; the distance to it.
float hold_frozen_eye(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    const float dx = player.x - mem.f32(kMode3FrozenX);
    const float dz = player.z - mem.f32(kMode3FrozenZ);
    camera.yaw = wrap_add(rdram, ctx, heading_of(rdram, ctx, dx, dz), -180.0f);
    camera.pitch = mem.f32(kMode3FrozenPitch);
    camera.distance = square_root(rdram, ctx, dx * dx + dz * dz);
    return camera.distance;
}

void freeze_eye(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    mem.set_s16(kMode3WallState, kWallFrozen);
    mem.set_f32(kMode3FrozenPitch, camera.pitch);
    const float g = wrap_add(rdram, ctx, camera.yaw, -180.0f);
    mem.set_f32(kMode3FrozenX, player.x - camera.distance * sin_degrees(rdram, ctx, g, kMode3Radians));
    mem.set_f32(kMode3FrozenZ, player.z - camera.distance * cos_degrees(rdram, ctx, g, kMode3Radians));
}

// State 2: a line-of-sight search at a limited rate until the full distance is free again.
void recover_view(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, float r, float s) {
    const GuestMemory mem{rdram};
    const double ahead = mem.f64(kMode3RecoverLookAhead);
    add_yaw(rdram, ctx, camera, times(r, ahead));
    add_pitch(rdram, ctx, camera, times(s, ahead));
    camera.distance = kSearchStart;
    if (grow_while_free(rdram, ctx, camera, kSearchStep, kFarDistance)) {
        camera.distance = camera.distance - kSearchStep;
        while (camera.distance < kFarDistance && !eye_blocked(rdram, ctx, camera.address())) {
            camera.distance = camera.distance + kRefineStep;
        }
    }
    const float q = mem.f32(kMode3PreviousDistance);
    if (q - camera.distance < -kMode3RecoverStep) {
        camera.distance = q + kMode3RecoverStep;
        mem.set_f32(kMode3PreviousDistance, camera.distance);
    } else if (q - camera.distance > kMode3RecoverStep) {
        camera.distance = q - kMode3RecoverStep;
        mem.set_f32(kMode3PreviousDistance, camera.distance);
    }
    if (!eye_blocked(rdram, ctx, camera.address()) && camera.distance == kFarDistance) {
        mem.set_s16(kMode3WallState, kWallNormal);
    }
    const double back = mem.f64(kMode3RecoverTurnBack);
    add_yaw(rdram, ctx, camera, -times(r, back));
    add_pitch(rdram, ctx, camera, -times(s, back));
}

void handle_wall(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, float r, float s) {
    const GuestMemory mem{rdram};
    switch (mem.s16(kMode3WallState)) {
        case kWallNormal: {
            const double ahead = mem.f64(kMode3LookAhead);
            if (probe_turned(rdram, ctx, camera, times(r, ahead), times(s, ahead))) {
                freeze_eye(rdram, ctx, camera);
            }
            break;
        }
        case kWallFrozen:
            if (!probe_turned(rdram, ctx, camera, kMode3FrozenTurns * r, kMode3FrozenTurns * s) ||
                hold_frozen_eye(rdram, ctx, camera) > kMode3FrozenReach) {
                mem.set_s16(kMode3WallState, kWallRecovering);
            }
            break;
        case kWallRecovering:
            recover_view(rdram, ctx, camera, r, s);
            break;
        default:
            break;
    }
}

}  // namespace

void velm_camera_mode5_setup(std::uint8_t* rdram, guest_context* ctx) {
    place_behind(rdram, ctx, -180.0f);
    GuestCall{rdram, ctx}.call(velm_camera_mode5_reset_state);
}

void velm_camera_mode5_reset_state(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    clear_follow_words(mem, kMode5Words);
    mem.set_s16(kMode5UnusedFlag, 0);
    set_follow_distances(mem, kMode5Words, kFarDistance);
}

void velm_camera_mode5(std::uint8_t* rdram, guest_context* ctx) { follow_tick(rdram, ctx, kMode5); }

void velm_camera_mode4_reset_state(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    clear_follow_words(mem, kMode4Words);
    mem.set_u32(kMode4SideWord, 0);
    set_follow_distances(mem, kMode4Words, kFarDistance);
}

void velm_camera_mode4_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    place_behind(rdram, ctx, -30.0f);
    clear_follow_words(mem, kMode4Words);
    mem.set_u32(kMode4SideWord, 0);
    const velm_camera camera{mem, kWorldCamera};
    while (eye_blocked(rdram, ctx, kWorldCamera)) {
        camera.distance = camera.distance - kSearchStep;
        if (camera.distance <= kSearchStart) {
            break;
        }
    }
    set_follow_distances(mem, kMode4Words, camera.distance);
}

void velm_camera_mode4(std::uint8_t* rdram, guest_context* ctx) { follow_tick(rdram, ctx, kMode4); }

void velm_camera_mode3_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kTargetHeight, 0.0f, kFarDistance);
    mem.set_s16(kMode3SwingCounter, 0);
    mem.set_f32(kMode3SwingStep, 0.0f);
    mem.set_s16(kMode3WallState, kWallNormal);
    mem.set_f32(kMode3PreviousDistance, kFarDistance);
    mem.set_f32(kMode3FrozenX, 0.0f);
    mem.set_f32(kMode3FrozenZ, 0.0f);
    mem.set_f32(kMode3FrozenPitch, 0.0f);
}

void velm_camera_mode3_reset_state(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_s16(kMode3SwingCounter, 0);
    mem.set_f32(kMode3SwingStep, 0.0f);
    mem.set_f32(kMode3PreviousDistance, kFarDistance);
}

void velm_camera_mode3(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    const float e = into_half_turn(wrap_add(rdram, ctx, player.rotation_y, -180.0f) - camera.yaw);
    const float magnitude = e < 0.0f ? -e : e;
    float r = 0.0f;
    if (magnitude >= 1.0f) {
        r = limited(static_cast<float>(velm_native_capped_approach(e, mem.f64(kMode3YawRate), kMode3TurnLimit)),
                    kMode3TurnLimit);
    }
    if (mode3_swing(rdram, ctx, camera, e)) {
        r = 0.0f;
    }
    const bool moving = velm_object_work{mem, mem.u32(velm_player_globals::kWork)}.speed != 0.0f;
    const bool follows = moving && player.state != player_state::kArrival && !message_pending(rdram, ctx);
    if (follows) {
        add_yaw(rdram, ctx, camera, r);
    }
    const float elevation = velm_object_work{mem, player.work}.pitch;
    const float folded = GuestCall{rdram, ctx}.f12(elevation - camera.pitch).call(velm_angle_fold_right_half).f0();
    const float d = limited(into_half_turn(folded), kMode3PitchLimit);
    const float s = times(d, velm_native_approach_coefficient(mem.f64(kMode3PitchApproach)));
    if (follows) {
        add_pitch(rdram, ctx, camera, s);
    }
    if (mem.s16(kMode3SwingCounter) == 0) {
        handle_wall(rdram, ctx, camera, r, s);
    }
    camera.target_y =
        mem.f32(velm_world_globals::kFieldOfView) == kNormalFieldOfView ? kTargetHeight : kZoomedTargetHeight;
    mem.set_f32(kMode3PreviousDistance, camera.distance);
    shake(rdram, ctx, camera.address());
}
