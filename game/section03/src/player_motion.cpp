// The player's motion. Inside a native frame the speed drive, gravity and the flight speed step
// hand their per-tick step to the native slice hooks, and the preview may answer single steps at
// its sites; outside one every hook leaves the per-tick step as the console takes it.
#include "game/section03/player_motion.h"

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_records.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <bit>
#include <cmath>
#include <cstdint>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;
namespace angles = game::section03::player_angles;

namespace {

constexpr float kGroundAcceleration = 30.0f;
constexpr float kAcceleration = 6.0f;
constexpr float kLowestSpeed = -30.0f;
constexpr std::int32_t kTopStickLevel = 4;
// Stick lengths below which the levels 0 to 3 hold; level 4 above the last.
constexpr float kStickLevelLimits[] = {10.0f, 20.0f, 30.0f, 50.0f};
// Within this many degrees of the heading the stick points along it.
constexpr float kAlongHeading = 10.0f;

constexpr std::int32_t kStateLaunched = 60;
constexpr float kLaunchSpeed = 50.0f;
constexpr std::int32_t kStateLightGravity = 61;
constexpr float kLightGravity = 1.5f;

constexpr float kFlightSpeedStep = 0.25f;
constexpr float kFlightStickDeadZone = 10.0f;
constexpr float kFlightTurnStep = 4.0f;
constexpr float kFlightDivePitch = 80.0f;
constexpr float kFlightClimbPitch = 280.0f;
constexpr float kFlightRollLimit = 40.0f;
constexpr float kFlightRollLimitLeft = 320.0f;
constexpr float kFlightRollReturn = 3.0f;

constexpr float kFloatRisePitch = 270.0f;
constexpr float kFloatSinkPitch = 90.0f;
constexpr float kFloatVerticalSpeed = 10.0f;
constexpr float kFloatTurnShare = 3.0f;

bool airborne(const velm_player_params& params) { return (params.air_flags & velm_player_params::kAirborneBit) != 0; }

bool a_held(const GuestMemory& mem) { return mem.s16(player_globals::kButtonsHeld) < 0; }

float level_speed(const game::section01::velm_character_record& character, std::int32_t level) {
    const std::uint32_t index = level >= 1 && level <= kTopStickLevel ? static_cast<std::uint32_t>(level) : 0u;
    return static_cast<float>(character.level_speed[index]);
}

float top_ground_speed(const game::section01::velm_character_record& character) {
    return static_cast<float>(character.level_speed[kTopStickLevel]);
}

// The per-tick step toward `target` by `step`, landing on the target rather than passing it. A
// speed that is not a number takes neither branch.
float approached(float speed, float target, float step, float drift) {
    if (target >= speed) {
        const float s = (speed + step) + drift;
        return s >= target ? target : s;
    }
    if (target < speed) {
        const float s = (speed - step) + drift;
        return target >= s ? target : s;
    }
    return speed;
}

// One velocity component: the unit (a sine or cosine) times the signed speed, published to the
// native drive layer with the speed's bits as key before the game stores it.
void store_component(const velm_object_work& work, float unit, float signed_speed, float published_unit,
                     std::uint32_t field) {
    const float value = unit * signed_speed;
    velm_native_publish_drive(value, published_unit, std::bit_cast<std::uint32_t>(work.speed.get()), work.address(),
                              field);
    work.memory().set_f32(field, value);
}

void store_horizontal_velocity(std::uint8_t* rdram, guest_context* ctx, const velm_object_work& work,
                               std::uint32_t factor) {
    const float s = angles::sin_degrees(rdram, ctx, work.heading, factor);
    store_component(work, s, work.speed, s, work.velocity_x.address());
    const float c = angles::cos_degrees(rdram, ctx, work.heading, factor);
    store_component(work, c, work.speed, c, work.velocity_z.address());
}

}  // namespace

// The end marker holds the demo on its last record: the input stays at rest from then on. The
// game read guest address 0 when no demo buffer was set up and ran past the buffer's end on a demo
// without its marker; both hold the input at rest too.
void velm_player_demo_input_step(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::int16_t index = mem.s16(velm_world_globals::kDemoInputIndex);
    const std::uint32_t buffer = mem.u32(velm_world_globals::kDemoInputBuffer);
    const bool inside = buffer != 0 && index >= 0 && index < velm_world_globals::kDemoInputRecords;
    using velm_world_globals::velm_demo_input;
    const velm_demo_input record{mem, buffer + velm_demo_input::kSize * static_cast<std::uint32_t>(index)};
    if (!inside || record.stick_x == kDemoInputEnd) {
        mem.set_f32(player_globals::kStickX, 0.0f);
        mem.set_f32(player_globals::kStickZ, 0.0f);
        mem.set_u16(player_globals::kButtonsHeld, 0);
        mem.set_u16(player_globals::kButtonsPressed, 0);
        return;
    }
    mem.set_f32(player_globals::kStickX, static_cast<float>(record.stick_x));
    mem.set_f32(player_globals::kStickZ, static_cast<float>(record.stick_z));
    mem.set_u16(player_globals::kButtonsHeld, record.buttons_held);
    mem.set_u16(player_globals::kButtonsPressed, record.buttons_pressed);
    mem.set_s16(velm_world_globals::kDemoInputIndex, static_cast<std::int16_t>(index + 1));
}

void velm_player_stick_level_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float x = mem.f32(player_globals::kStickX);
    const float z = mem.f32(player_globals::kStickZ);
    const float squared = x * x + z * z;
    float length = std::sqrt(squared);
    if (std::isnan(length)) {
        length = GuestCall{rdram, ctx}.f12(squared).call(velm_sqrtf).f0();
    }
    std::uint8_t level = 0;
    while (level < std::size(kStickLevelLimits) && !(length < kStickLevelLimits[level])) {
        ++level;
    }
    player_params(mem).stick_level = level;
}

void velm_player_stick_direction_class(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (player_params(mem).stick_level == 0) {
        guest_return(ctx, 0);
        return;
    }
    const float d =
        angles::wrap_add(rdram, ctx, mem.f32(player_globals::kProbeHeading), -mem.f32(player_globals::kStickAngle));
    if (d < kAlongHeading || d > 360.0f - kAlongHeading) {
        guest_return(ctx, 1);
    } else if (d > 270.0f || d < 90.0f) {
        guest_return(ctx, 2);
    } else {
        guest_return(ctx, 3);
    }
}

void velm_player_turn_to_stick(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (player_params(mem).stick_level == 0) {
        return;
    }
    const velm_player_work_block work = player_work(mem);
    const float stick = mem.f32(player_globals::kStickAngle);
    if (work.speed < static_cast<float>(player_character(mem).level_speed[3])) {
        work.heading = stick;
        return;
    }
    float d = angles::wrap_add(rdram, ctx, stick, -work.heading);
    if (d > 180.0f) {
        d = d - 360.0f;
    }
    work.heading = angles::wrap_add(rdram, ctx, work.heading, d);
}

void velm_player_speed_approach(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t level = GuestArgs{rdram, ctx}.s32(0);
    const velm_player_params params = player_params(mem);
    const velm_player_work_block work = player_work(mem);
    const game::section01::velm_character_record character = player_character(mem);
    const float acceleration =
        !airborne(params) && level == 0 && params.slippery == 0 ? kGroundAcceleration : kAcceleration;
    const float target = level_speed(character, level);
    const float top = top_ground_speed(character);

    if (velm_native_in_continuous_slice()) {
        const float drift = params.surface_drift;
        guest_set_fpr_s(ctx, 0, work.speed);
        guest_set_fpr_s(ctx, 2, acceleration);
        guest_set_fpr_s(ctx, 4, target);
        if (velm_native_preview_hook(rdram, ctx, site::kSpeedDriveSite) != 0) {
            work.speed = guest_fpr_s(ctx, 0);
        } else {
            work.speed = velm_native_drive_step(work.speed, target, acceleration, drift, top, work.address());
        }
        return;
    }

    float speed = approached(work.speed, target, acceleration, params.surface_drift);
    if (speed >= top) {
        speed = top;
    } else if (speed <= kLowestSpeed) {
        speed = kLowestSpeed;
    }
    work.speed = speed;
}

void velm_player_air_steer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const velm_player_work_block work = player_work(mem);
    const float takeoff = params.takeoff_speed;
    const std::int32_t level = params.stick_level;
    std::int32_t air_level = level;
    if (takeoff == -1.0f) {
        air_level = 0;
    } else if (takeoff < top_ground_speed(player_character(mem)) && level >= 3) {
        air_level = 3;
    }
    if (level != 0) {
        const float d = angles::turn_between(rdram, ctx, work.heading, mem.f32(player_globals::kStickAngle));
        work.heading = angles::wrap_add(rdram, ctx, work.heading, d);
    }
    GuestCall{rdram, ctx}.arg(air_level).call(velm_player_speed_approach);
    player_object(mem).rotation_y = work.heading;
}

void velm_player_set_velocity_from_heading(std::uint8_t* rdram, guest_context* ctx) {
    const velm_player_work_block work = player_work(GuestMemory{rdram});
    store_horizontal_velocity(rdram, ctx, work, kVelocityFromHeadingRadians);
    velm_native_preview_hook(rdram, ctx, site::kVelocityFromHeadingSite);
}

// The horizontal components are not reduced by the pitch.
void velm_player_set_velocity_3d(std::uint8_t* rdram, guest_context* ctx) {
    const velm_player_work_block work = player_work(GuestMemory{rdram});
    store_horizontal_velocity(rdram, ctx, work, kVelocity3dRadians);
    const float p = angles::sin_degrees(rdram, ctx, work.pitch, kVelocity3dRadians);
    store_component(work, p, -work.speed, -p, work.velocity_y.address());
    velm_native_flight_projection(rdram, ctx, site::kVelocity3dSite);
}

void velm_player_set_vertical_from_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const velm_player_work_block work = player_work(GuestMemory{rdram});
    work.velocity_y = angles::sin_degrees(rdram, ctx, work.pitch, kVerticalFromPitchRadians) * -work.vertical_speed;
}

void velm_player_apply_gravity(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    const std::int32_t state = player_object(mem).state;
    if (state == kStateLaunched) {
        work.velocity_y = kLaunchSpeed;
        return;
    }
    if (!airborne(player_params(mem))) {
        work.velocity_y = 0.0f;
        return;
    }
    const float gravity = state == kStateLightGravity ? kLightGravity : player_character(mem).gravity;
    float vy;
    if (velm_native_in_continuous_slice()) {
        NativeHookSite site{ctx};
        site.v0 = work.address();
        guest_set_fpr_s(ctx, 0, work.velocity_y);
        guest_set_fpr_s(ctx, 2, gravity);
        if (velm_native_preview_hook(rdram, ctx, site::kGravitySite) != 0) {
            vy = guest_fpr_s(ctx, 0);
        } else {
            vy = velm_native_slice_gravity(work.velocity_y, gravity, kPlayerTerminalSpeed, work.velocity_y.address());
        }
    } else {
        vy = work.velocity_y - gravity;
    }
    work.velocity_y = vy <= kPlayerTerminalSpeed ? kPlayerTerminalSpeed : vy;
}

void velm_player_flight_speed(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_flight_projection(rdram, ctx, site::kFlightSpeedSite) != 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const bool brake = GuestArgs{rdram, ctx}.u32(0) != 0;
    const velm_player_work_block work = player_work(mem);
    const float step = !brake && a_held(mem) ? kFlightSpeedStep : -kFlightSpeedStep;
    const float speed = work.speed + velm_native_slice_scale_float(step);
    const float top = static_cast<float>(player_character(mem).flight_speed);
    if (speed >= top) {
        work.speed = top;
    } else if (speed <= 0.0f) {
        work.speed = 0.0f;
    } else {
        work.speed = speed;
    }
}

void velm_player_flight_steer(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_flight_projection(rdram, ctx, site::kFlightSteerSite) != 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    const velm_object_record player = player_object(mem);
    const float stick_x = mem.f32(player_globals::kStickX);
    const float stick_z = mem.f32(player_globals::kStickZ);

    float yaw_step = 0.0f;
    float roll_rate = 0.0f;
    if (stick_x > kFlightStickDeadZone) {
        yaw_step = -kFlightTurnStep;
        roll_rate = kFlightTurnStep;
    } else if (stick_x < -kFlightStickDeadZone) {
        yaw_step = kFlightTurnStep;
        roll_rate = -kFlightTurnStep;
    }
    work.heading = angles::wrap_add(rdram, ctx, work.heading, yaw_step);

    float target_pitch = 0.0f;
    if (stick_z > kFlightStickDeadZone) {
        target_pitch = kFlightDivePitch;
    } else if (stick_z < -kFlightStickDeadZone) {
        target_pitch = kFlightClimbPitch;
    }
    const std::int32_t direction = GuestCall{rdram, ctx}
                                       .f12(work.pitch)
                                       .f14(target_pitch)
                                       .arg_float_bits(kFlightTurnStep)
                                       .call(velm_angle_steer_direction)
                                       .s_v0();
    work.pitch = angles::wrap_add(rdram, ctx, work.pitch, static_cast<float>(4 * direction));
    player.rotation_y = work.heading;

    // Touching the ground or a ceiling levels the model's pitch a degree per tick.
    if ((mem.u32(player_globals::kProbeFlags) & (player_globals::kProbeHead | player_globals::kProbeGround)) != 0) {
        const float pitch = player.rotation_x;
        if (pitch < 1.0f || pitch > 359.0f) {
            player.rotation_x = 0.0f;
        } else {
            player.rotation_x = pitch < 180.0f ? pitch - 1.0f : pitch + 1.0f;
        }
    } else {
        player.rotation_x = work.pitch;
    }

    if (roll_rate != 0.0f) {
        const float roll = angles::wrap_add(rdram, ctx, player.rotation_z, roll_rate);
        player.rotation_z = roll;
        if (kFlightRollLimit < roll && roll < 180.0f) {
            player.rotation_z = kFlightRollLimit;
        } else if (180.0f <= roll && roll < kFlightRollLimitLeft) {
            player.rotation_z = kFlightRollLimitLeft;
        }
        return;
    }
    const float roll = player.rotation_z;
    if (roll < 180.0f) {
        const float r = roll - kFlightRollReturn;
        player.rotation_z = r < 0.0f ? 0.0f : r;
    } else {
        const float r = roll + kFlightRollReturn;
        player.rotation_z = r >= 360.0f ? 0.0f : r;
    }
}

// A is held: the player rises; otherwise it sinks, while the stick drives it at the float speed.
void velm_player_float_steer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    const bool stick = player_params(mem).stick_level != 0;
    work.pitch = a_held(mem) ? kFloatRisePitch : kFloatSinkPitch;
    work.vertical_speed = kFloatVerticalSpeed;

    const float float_speed = static_cast<float>(player_character(mem).float_speed);
    float speed = approached(work.speed, stick ? float_speed : 0.0f, kAcceleration, 0.0f);
    if (speed >= float_speed) {
        speed = float_speed;
    } else if (speed < 0.0f) {
        speed = 0.0f;
    }
    work.speed = speed;

    if (stick) {
        const float d = angles::turn_between(rdram, ctx, work.heading, mem.f32(player_globals::kStickAngle));
        work.heading = angles::wrap_add(rdram, ctx, work.heading, d / kFloatTurnShare);
    }
    player_object(mem).rotation_y = work.heading;
}
