// The arena cameras, modes 10 to 15.
#include "game/section03/camera_arena.h"

#include "camera_steps.h"
#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/stage_setup.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::camera;
using namespace game::section03::camera_steps;

namespace {

constexpr float kArenaPitch = 20.0f;
constexpr float kArenaHeight = 120.0f;
constexpr float kCentreHeight = 150.0f;
constexpr float kTurnLimit = 5.0f;
constexpr float kMode13TurnLimit = 3.0f;
constexpr float kExtraStep = 4.0f;
constexpr float kExtraMost = 800.0f;

// The arenas' own constants of the module's data (doubles).
constexpr std::uint32_t kMode10ExtraFraction = 0x80210E80;
constexpr std::uint32_t kMode10YawFraction = 0x80210E88;
constexpr std::uint32_t kMode11DistanceFactor = 0x80210E90;
constexpr std::uint32_t kMode11OffsetX = 0x80210EB8;
constexpr std::uint32_t kMode11OffsetZ = 0x80210EC0;
constexpr std::uint32_t kMode11YawScale = 0x80210EC8;
constexpr std::uint32_t kMode11YawFraction = 0x80210ED0;
constexpr std::uint32_t kMode12YawRate = 0x80210F20;
constexpr std::uint32_t kMode13YawRate = 0x80210ED8;
constexpr std::uint32_t kMode13WideRadians = 0x80210EE0;
constexpr std::uint32_t kMode13Radians = 0x80210EE8;
constexpr std::uint32_t kMode13YawFraction = 0x80210EF0;
constexpr std::uint32_t kMode13PitchFraction = 0x80210EF8;
constexpr std::uint32_t kMode14YawRate = 0x80210F48;
constexpr std::uint32_t kMode15YawRate = 0x80210F50;
constexpr std::uint32_t kMode15Radians = 0x80210F58;

constexpr std::uint32_t kMode10Opponent = 408;
constexpr std::uint32_t kMode11Opponent = 410;
constexpr std::uint32_t kMode11OtherOpponent = 454;
constexpr std::uint32_t kMode12Opponent = 428;
constexpr std::uint32_t kMode13Opponent = 435;
constexpr std::uint32_t kMode14Opponent = 446;

// The height-and-pitch step's constants (doubles of the module's data) and its height.
struct HeightStep {
    std::uint32_t height_return, pitch_approach, height_pitch, height_rise;
    float height;
};

constexpr HeightStep kMode10Height{0x80210E60, 0x80210E68, 0x80210E70, 0x80210E78, kCentreHeight};
constexpr HeightStep kMode11Height{0x80210E98, 0x80210EA0, 0x80210EA8, 0x80210EB0, kArenaHeight};
constexpr HeightStep kMode12Height{0x80210F00, 0x80210F08, 0x80210F10, 0x80210F18, kArenaHeight};
constexpr HeightStep kMode14Height{0x80210F28, 0x80210F30, 0x80210F38, 0x80210F40, kArenaHeight};

void height_and_pitch(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, const HeightStep& k,
                      float h) {
    const GuestMemory mem{rdram};
    if (flying(mem)) {
        if (camera.pitch < kHeightPitchLimit) {
            add_pitch(rdram, ctx, camera, times(h, mem.f64(k.height_pitch)));
        }
        camera.target_y = plus_times(camera.target_y, h, mem.f64(k.height_rise));
        if (h > 0.0f && camera.target_y > k.height) {
            camera.target_y = k.height;
        }
        return;
    }
    camera.target_y = toward(camera.target_y, k.height, velm_native_approach_coefficient(mem.f64(k.height_return)));
    const float d = into_half_turn(kArenaPitch - camera.pitch);
    add_pitch(rdram, ctx, camera, times(d, velm_native_approach_coefficient(mem.f64(k.pitch_approach))));
}

velm_object_record find_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) {
    return {GuestMemory{rdram}, GuestCall{rdram, ctx}.arg(0u).arg(kind).call(velm_object_find_by_kind).v0()};
}

// The heading from the object to the player.
float heading_from(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    const velm_object_record player = player_record(GuestMemory{rdram});
    return heading_of(rdram, ctx, player.x - object.x, player.z - object.z);
}

// A turn by d × rate, at most `limit` degrees a tick.
float limited_turn(float d, double rate, float limit) {
    return limited(static_cast<float>(velm_native_capped_approach(d, rate, limit)), limit);
}

// The yaw turned from `previous` after `aim` by a limited turn, kept as the previous yaw.
void turn_from_previous(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, std::uint32_t previous,
                        double rate) {
    const GuestMemory mem{rdram};
    const float from = mem.f32(previous);
    camera.yaw = wrap_add(rdram, ctx, from, limited_turn(camera.yaw - from, rate, kTurnLimit));
}

// The yaw smoothed from `previous` towards the aimed yaw.
void smooth_from_previous(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, std::uint32_t previous,
                          std::uint32_t fraction) {
    const GuestMemory mem{rdram};
    const float from = mem.f32(previous);
    camera.yaw =
        wrap_add(rdram, ctx, from, times(camera.yaw - from, velm_native_approach_coefficient(mem.f64(fraction))));
}

void save(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, std::uint32_t previous_yaw,
          std::uint32_t previous_y) {
    const GuestMemory mem{rdram};
    mem.set_f32(previous_yaw, camera.yaw);
    mem.set_f32(previous_y, player_record(mem).y);
    shake(rdram, ctx, camera.address());
}

// Without its opponent the camera pulls back 4 units a tick, up to 800.
void pull_back(const GuestMemory& mem, std::uint32_t extra) {
    if (mem.f32(extra) < kExtraMost) {
        mem.set_f32(extra, mem.f32(extra) + kExtraStep);
    }
}

float height_change(const GuestMemory& mem, std::uint32_t previous_y) {
    return mem.f32(previous_y) - player_record(mem).y;
}

}  // namespace

void velm_camera_mode10_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kCentreHeight, kArenaPitch, 700.0f);
    mem.set_f32(kMode10PreviousYaw, 0.0f);
    mem.set_f32(kMode10CentreX, 0.0f);
    mem.set_f32(kMode10CentreZ, 0.0f);
    mem.set_f32(kMode10Extra, 0.0f);
    mem.set_f32(kMode10PreviousY, player_record(mem).y);
}

void velm_camera_mode10(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    camera.distance = 700.0f + mem.f32(kMode10Extra);
    height_and_pitch(rdram, ctx, camera, kMode10Height, height_change(mem, kMode10PreviousY));
    if (find_object(rdram, ctx, kMode10Opponent).address() != 0) {
        mem.set_f32(kMode10Extra, toward(mem.f32(kMode10Extra), 700.0f,
                                         velm_native_approach_coefficient(mem.f64(kMode10ExtraFraction))));
    }
    camera.yaw = heading_of(rdram, ctx, player.x - mem.f32(kMode10CentreX), player.z - mem.f32(kMode10CentreZ));
    smooth_from_previous(rdram, ctx, camera, kMode10PreviousYaw, kMode10YawFraction);
    save(rdram, ctx, camera, kMode10PreviousYaw, kMode10PreviousY);
}

void velm_camera_mode11_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kArenaHeight, kArenaPitch, 800.0f);
    mem.set_f32(kMode11PreviousYaw, 0.0f);
    mem.set_f32(kMode11SetupWords[0], 0.0f);
    mem.set_f32(kMode11Extra, 0.0f);
    mem.set_f32(kMode11SetupWords[1], -1300.0f);
    mem.set_f32(kMode11PreviousY, player_record(mem).y);
}

void velm_camera_mode11(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    float distance = 800.0f;
    if (player.z < 400.0f) {
        distance = plus_times(800.0f, 400.0f - player.z, mem.f64(kMode11DistanceFactor));
    }
    camera.distance = distance + mem.f32(kMode11Extra);
    height_and_pitch(rdram, ctx, camera, kMode11Height, height_change(mem, kMode11PreviousY));
    camera.target_x = times(-player.x, mem.f64(kMode11OffsetX));
    camera.target_z = player.z > 0.0f ? times(-player.z, mem.f64(kMode11OffsetZ)) : 0.0f;
    std::uint32_t found = find_object(rdram, ctx, kMode11Opponent).address();
    if (found == 0) {
        found = find_object(rdram, ctx, kMode11OtherOpponent).address();
    }
    if (found != 0) {
        const velm_object_record opponent{mem, found};
        float a = heading_from(rdram, ctx, opponent);
        if (a > 90.0f && a < 270.0f) {
            a = wrap_add(rdram, ctx, 180.0f, -a);
        }
        a = times(a, mem.f64(kMode11YawScale));
        if (a > 90.0f) {
            a = wrap_add(rdram, ctx, a, 180.0f);
        }
        camera.yaw = a;
    } else {
        camera.yaw = 0.0f;
        pull_back(mem, kMode11Extra);
    }
    smooth_from_previous(rdram, ctx, camera, kMode11PreviousYaw, kMode11YawFraction);
    save(rdram, ctx, camera, kMode11PreviousYaw, kMode11PreviousY);
}

void velm_camera_mode12_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kArenaHeight, kArenaPitch, 800.0f);
    mem.set_f32(kMode12PreviousYaw, 0.0f);
    mem.set_f32(kMode12Extra, 0.0f);
    mem.set_f32(kMode12PreviousY, player_record(mem).y);
}

void velm_camera_mode12(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    camera.distance = 800.0f + mem.f32(kMode12Extra);
    height_and_pitch(rdram, ctx, camera, kMode12Height, height_change(mem, kMode12PreviousY));
    const velm_object_record opponent = find_object(rdram, ctx, kMode12Opponent);
    if (opponent.address() != 0) {
        camera.yaw = heading_from(rdram, ctx, opponent);
    } else {
        camera.yaw = 0.0f;
        pull_back(mem, kMode12Extra);
    }
    turn_from_previous(rdram, ctx, camera, kMode12PreviousYaw, mem.f64(kMode12YawRate));
    save(rdram, ctx, camera, kMode12PreviousYaw, kMode12PreviousY);
}

void velm_camera_mode14_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kArenaHeight, kArenaPitch, 700.0f);
    velm_camera{mem, kWorldCamera}.yaw = 180.0f;
    mem.set_f32(kMode14PreviousYaw, 180.0f);
    mem.set_f32(kMode14PreviousY, player_record(mem).y);
}

void velm_camera_mode14(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    height_and_pitch(rdram, ctx, camera, kMode14Height, height_change(mem, kMode14PreviousY));
    const velm_object_record opponent = find_object(rdram, ctx, kMode14Opponent);
    camera.yaw = opponent.address() != 0 ? heading_from(rdram, ctx, opponent) : 0.0f;
    if (eye_blocked(rdram, ctx, camera.address())) {
        if (camera.distance > 500.0f) {
            camera.distance = camera.distance - 10.0f;
        }
    } else {
        const float longer = camera.distance + 10.0f;
        camera.distance = longer < 700.0f ? longer : 700.0f;
        if (eye_blocked(rdram, ctx, camera.address())) {
            camera.distance = camera.distance - 10.0f;
        }
    }
    turn_from_previous(rdram, ctx, camera, kMode14PreviousYaw, mem.f64(kMode14YawRate));
    save(rdram, ctx, camera, kMode14PreviousYaw, kMode14PreviousY);
}

void velm_camera_mode13_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, kArenaHeight, kArenaPitch, 10.0f);
    velm_camera{mem, kWorldCamera}.yaw = 180.0f;
    mem.set_s16(kMode13SetupWord, 0);
    mem.set_s16(kMode13LastSubMode, 0);
    mem.set_s16(kMode13SubMode, 0);
    mem.set_f32(kMode13PreviousDistance, 700.0f);
}

namespace {

constexpr std::int16_t kBehindPlayer = 1;
constexpr std::int16_t kWideCircle = 2;

// Sub-mode 1: behind the player, pulled in out of walls, at most 20 units a tick.
void mode13_behind(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    const float e = into_half_turn(wrap_add(rdram, ctx, player.rotation_y, 180.0f) - camera.yaw);
    const float magnitude = e < 0.0f ? -e : e;
    const float r = magnitude >= 1.0f ? times(e, velm_native_approach_coefficient(mem.f64(kMode13YawFraction))) : 0.0f;
    const float elevation = velm_object_work{mem, player.work}.pitch;
    const float folded = GuestCall{rdram, ctx}.f12(elevation - camera.pitch).call(velm_angle_fold_right_half).f0();
    const float d = into_half_turn(folded);
    add_yaw(rdram, ctx, camera, r);
    add_pitch(rdram, ctx, camera, times(d, velm_native_approach_coefficient(mem.f64(kMode13PitchFraction))));
    camera.distance = 700.0f;
    while (eye_blocked(rdram, ctx, camera.address())) {
        camera.distance = camera.distance - 10.0f;
        if (camera.distance <= 300.0f) {
            break;
        }
    }
    const float previous = mem.f32(kMode13PreviousDistance);
    if (camera.distance - previous > 20.0f) {
        camera.distance = previous + 20.0f;
    } else if (camera.distance - previous < -20.0f) {
        camera.distance = previous - 20.0f;
    }
    mem.set_f32(kMode13PreviousDistance, camera.distance);
}

// The other sub-modes: on a circle round the opponent, the distance reaching to the player.
void mode13_circle(std::uint8_t* rdram, guest_context* ctx, const velm_camera& camera, std::int16_t sub_mode) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    camera.pitch = kArenaPitch;
    const velm_object_record opponent = find_object(rdram, ctx, kMode13Opponent);
    const float ox = opponent.address() != 0 ? static_cast<float>(opponent.x) : 0.0f;
    const float oz = opponent.address() != 0 ? static_cast<float>(opponent.z) : 0.0f;
    float a = wrap_add(rdram, ctx, heading_of(rdram, ctx, ox - player.x, oz - player.z), 180.0f);
    if (a > 270.0f || a < 90.0f) {
        a = wrap_add(rdram, ctx, 180.0f, -a);
    }
    add_yaw(rdram, ctx, camera, limited_turn(a - camera.yaw, mem.f64(kMode13YawRate), kMode13TurnLimit));
    const bool wide = sub_mode == kWideCircle;
    const float radius = wide ? 1100.0f : 700.0f;
    const std::uint32_t radians = wide ? kMode13WideRadians : kMode13Radians;
    const float dx = player.x - radius * sin_degrees(rdram, ctx, camera.yaw, radians);
    const float dz = player.z - radius * cos_degrees(rdram, ctx, camera.yaw, radians);
    camera.distance = square_root(rdram, ctx, dx * dx + dz * dz);
}

}  // namespace

void velm_camera_mode13(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    camera.target_y = kArenaHeight;
    const std::int16_t sub_mode = mem.s16(kMode13SubMode);
    if (sub_mode == kBehindPlayer) {
        mode13_behind(rdram, ctx, camera);
    } else {
        mode13_circle(rdram, ctx, camera, sub_mode);
    }
    if (sub_mode != mem.s16(kMode13LastSubMode)) {
        mem.set_s16(kMode13LastSubMode, sub_mode);
        camera.yaw = 180.0f;
    }
    shake(rdram, ctx, camera.address());
}

void velm_camera_mode15_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    pose_world_camera(mem, 100.0f, 0.0f, 0.0f);
    mem.set_f32(kMode15PreviousYaw, 180.0f);
    const velm_room_record room{mem, mem.u32(velm_world_globals::kCurrentRoom)};
    mem.set_f32(kMode15RoomWords[0], static_cast<float>(room.camera_x));
    mem.set_f32(kMode15EyeHeight, static_cast<float>(room.camera_y));
    mem.set_f32(kMode15RoomWords[1], static_cast<float>(room.camera_z));
}

void velm_camera_mode15(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record player = player_record(mem);
    camera.target_y = 0.0f;
    const float a = wrap_add(rdram, ctx, heading_of(rdram, ctx, player.x, player.z), -180.0f);
    const float from = mem.f32(kMode15PreviousYaw);
    const float yaw = wrap_add(rdram, ctx, from, limited_turn(a - from, mem.f64(kMode15YawRate), kTurnLimit));
    mem.set_f32(kMode15PreviousYaw, yaw);
    // The eye runs on a rectangle at the room's height.
    const float eye_x = limited(1000.0f * sin_degrees(rdram, ctx, yaw, kMode15Radians), 540.0f);
    const float eye_z = limited(1000.0f * cos_degrees(rdram, ctx, yaw, kMode15Radians), 490.0f);
    const float dx = player.x - eye_x;
    const float dz = player.z - eye_z;
    const float dy = player.y - mem.f32(kMode15EyeHeight);
    camera.yaw = wrap_add(rdram, ctx, heading_of(rdram, ctx, dx, dz), -180.0f);
    camera.distance = square_root(rdram, ctx, dx * dx + dy * dy + dz * dz);
    camera.pitch =
        GuestCall{rdram, ctx}.f12(dy).f14(square_root(rdram, ctx, dx * dx + dz * dz)).call(velm_atan2_deg_reverse).f0();
}
