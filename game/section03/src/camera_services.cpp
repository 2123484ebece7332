// The camera's shake, distance approach, collision probes and fixed poses.
#include "game/section03/camera_services.h"

#include "camera_steps.h"
#include "game/section00/collision.h"
#include "game/section00/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/world_globals.h"
#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/simulation_time.h"

#include <bit>
#include <cstdint>

using namespace game::section03;
using namespace game::section03::camera;

namespace {

constexpr float kFarViewDistance = 700.0f;
constexpr float kFarViewPitch = 15.0f;
constexpr float kPresetTargetY = 100.0f;
constexpr float kPitch30 = 30.0f;
// The eye straight above or below the target has no heading; the probe takes the degree before.
constexpr float kStraightUp = 90.0f;
constexpr float kStraightDown = 270.0f;

}  // namespace

void velm_camera_probe_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    const std::uint32_t height_out = args.u32(3);
    const std::uint32_t second_height_out = args.u32(4);
    const std::uint32_t side_out = args.u32(5);
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(y)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call(velm_collision_query_height);
    const float ground = mem.f32(game::section00::collision::kGroundResult);
    const std::uint32_t status = mem.u32(game::section00::collision::kStatus);
    mem.set_f32(height_out, ground);
    mem.set_f32(second_height_out, ground);
    mem.set_s32(side_out, static_cast<std::int32_t>((status >> 1) & 1));
    guest_return(ctx, status & 1);
}

void velm_camera_probe_eye(std::uint8_t* rdram, guest_context* ctx) {
    using namespace camera_steps;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_camera camera{mem, args.u32(0)};
    const std::uint32_t out1 = args.u32(1);
    const std::uint32_t out2 = args.u32(2);
    const std::uint32_t out3 = args.u32(3);
    const float heading = wrap_add(rdram, ctx, 360.0f - camera.yaw, 90.0f);
    float pitch = camera.pitch;
    if (pitch == kStraightUp || pitch == kStraightDown) {
        pitch -= 1.0f;
    }
    const float d = camera.distance;
    const float cos_pitch = cos_degrees(rdram, ctx, pitch, kProbeRadians);
    const float sin_pitch = sin_degrees(rdram, ctx, pitch, kProbeRadians);
    const float cos_heading = cos_degrees(rdram, ctx, heading, kProbeRadians);
    const float sin_heading = sin_degrees(rdram, ctx, heading, kProbeRadians);
    const float x = camera.target_x + mem.f32(kViewPointX) + d * cos_pitch * cos_heading;
    const float y = camera.target_y + mem.f32(kViewPointY) + d * sin_pitch;
    const float z = camera.target_z + mem.f32(kViewPointZ) + d * cos_pitch * sin_heading;
    const std::uint32_t blocked = GuestCall{rdram, ctx}
                                      .f12(x)
                                      .f14(y)
                                      .arg_float_bits(z)
                                      .arg(out1)
                                      .arg(out2)
                                      .arg(out3)
                                      .call(velm_camera_probe_point)
                                      .v0();
    guest_return(ctx, blocked);
}

void velm_camera_probe_player(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const float height = args.f12();
    const std::uint32_t out1 = args.u32(1);
    const std::uint32_t out2 = args.u32(2);
    const GuestStackFrame frame{ctx, 4};
    const velm_object_record player = player_record(mem);
    const std::uint32_t blocked = GuestCall{rdram, ctx}
                                      .f12(player.x)
                                      .f14(player.y + height)
                                      .arg_float_bits(player.z)
                                      .arg(out1)
                                      .arg(out2)
                                      .arg(frame.local(0))
                                      .call(velm_camera_probe_point)
                                      .v0();
    guest_return(ctx, blocked);
}

void velm_camera_shake_stop(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_s16(kShakeActive, 0);
    mem.set_s16(kShakeFrames, 0);
    mem.set_f32(kShakeMagnitude, 0.0f);
    mem.set_s16(kShakeKind, 0);
    mem.set_f32(kShakeDecay, 0.0f);
}

void velm_camera_shake_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const auto kind = static_cast<std::int16_t>(args.u32(0));
    const auto frames = static_cast<std::int16_t>(args.u32(1));
    const float magnitude = args.float_bits(2);
    mem.set_s16(kShakeActive, 1);
    mem.set_s16(kShakeFrames, frames);
    mem.set_s16(kShakeKind, kind);
    mem.set_f32(kShakeMagnitude, magnitude);
    mem.set_f32(kShakeDecay, magnitude != 0.0f ? magnitude / static_cast<float>(frames) : 0.0f);
}

void velm_camera_shake_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (mem.s16(kShakeActive) == 0) {
        return;
    }
    const std::int16_t frames = mem.s16(kShakeFrames);
    if (frames <= 0) {
        GuestCall{rdram, ctx}.call(velm_camera_shake_stop);
        return;
    }
    const float offset = velm_native_slice_scale_float(mem.f32(kShakeMagnitude));
    if ((frames & 1) != 0) {
        camera.target_y = camera.target_y + offset;
    } else {
        camera.target_y = camera.target_y - offset;
    }
    if (mem.s16(kShakeKind) == 0 && velm_native_slice_ends_source_tick()) {
        mem.set_f32(kShakeMagnitude, mem.f32(kShakeMagnitude) - mem.f32(kShakeDecay));
    }
    if (velm_native_slice_ends_source_tick()) {
        mem.set_s16(kShakeFrames, static_cast<std::int16_t>(frames - 1));
    }
}

void velm_camera_distance_approach_stop(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_s16(kApproachActive, 0);
    mem.set_s16(kApproachTicks, 0);
    mem.set_f32(kApproachTarget, 0.0f);
}

void velm_camera_distance_approach_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    if (mem.s16(kApproachActive) == 1) {
        return;
    }
    mem.set_s16(kApproachActive, 1);
    mem.set_s16(kApproachTicks, static_cast<std::int16_t>(args.u32(0)));
    mem.set_f32(kApproachTarget, args.float_bits(1));
}

void velm_camera_distance_approach_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (velm_native_camera_distance_approach(rdram, ctx)) {
        return;
    }
    if (mem.s16(kApproachActive) == 0) {
        return;
    }
    const float distance = camera.distance;
    camera.distance =
        static_cast<float>(static_cast<double>(distance) +
                           static_cast<double>(mem.f32(kApproachTarget) - distance) * mem.f64(kApproachFraction));
    const auto ticks = static_cast<std::int16_t>(mem.s16(kApproachTicks) - 1);
    mem.set_s16(kApproachTicks, ticks);
    if (ticks <= 0) {
        GuestCall{rdram, ctx}.call(velm_camera_distance_approach_stop);
    }
}

void velm_camera_reset_far_view(std::uint8_t* rdram, guest_context* ctx) {
    const velm_camera camera{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    camera.distance = kFarViewDistance;
    camera.pitch = kFarViewPitch;
    camera.target_y = kPresetTargetY;
}

void velm_camera_reset_pitch30(std::uint8_t* rdram, guest_context* ctx) {
    const velm_camera camera{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    camera.pitch = kPitch30;
    camera.target_y = kPresetTargetY;
}

void velm_camera_reset_level_view(std::uint8_t* rdram, guest_context* ctx) {
    const velm_camera camera{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    camera.pitch = 0.0f;
    camera.distance = kFarViewDistance;
    camera.target_y = kPresetTargetY;
}
