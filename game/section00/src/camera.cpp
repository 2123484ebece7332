// The camera: the orbit that places the eye, and the projection and view that open a 3D picture
// in the bank being built (the other bank's matrix area holds the previous frame's matrices).
#include "game/section00/camera.h"

#include "game/section00/display_list.h"
#include "game/section00/frame_build.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/screen_layers.h"

#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint32_t kProjectionLayer = 10;
constexpr std::int32_t kHiliteTextureSize = 32;
constexpr std::uint32_t kHighlightVariant = 1;
constexpr std::uint32_t kReflectionVariant = 2;

float sine(std::uint8_t* rdram, guest_context* ctx, float x) {
    return GuestCall{rdram, ctx}.f12(x).call(velm_sinf).f0();
}
float cosine(std::uint8_t* rdram, guest_context* ctx, float x) {
    return GuestCall{rdram, ctx}.f12(x).call(velm_cosf).f0();
}

}  // namespace

void velm_camera_orbit_position(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, GuestArgs{rdram, ctx}.u32(0)};
    // Straight up or down the view has no heading: the eye stays one degree short.
    float pitch = camera.pitch;
    if (pitch == 90.0f || pitch == 270.0f) {
        pitch = pitch - 1.0f;
    }
    const double to_radians = mem.f64(kOrbitDegreesToRadians);
    const auto p = static_cast<float>(static_cast<double>(pitch) * to_radians);
    const auto yaw = static_cast<float>(static_cast<double>(static_cast<float>(camera.yaw)) * to_radians);
    const float distance = camera.distance;
    const float cos_p = cosine(rdram, ctx, p);
    camera.eye_x = camera.target_x + distance * cos_p * sine(rdram, ctx, yaw);
    camera.eye_y = camera.target_y + distance * sine(rdram, ctx, p);
    camera.eye_z = camera.target_z + distance * cos_p * cosine(rdram, ctx, yaw);
    camera.up_y = pitch >= 90.0f && pitch < 270.0f ? -1.0f : 1.0f;
}

void velm_camera_set_perspective(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t slot = args.u32(0);
    const std::uint32_t fov = args.u32(1);
    const std::uint32_t aspect = args.u32(2);
    const std::uint32_t near_plane = args.u32(3);
    const std::uint32_t far_plane = args.u32(4);
    const std::uint32_t scale = args.u32(5);
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, 8);
    GuestCall{rdram, ctx}
        .arg(mem.u32(kCurrentWorkArea) + slot * kMatrixSlotBytes)
        .arg(frame.local(0))
        .arg(fov)
        .arg(aspect)
        .arg(near_plane)
        .arg(far_plane)
        .arg(scale)
        .call(velm_mtx_perspective);
    dl_append(mem, gbi::kMoveWordPerspectiveNorm, mem.u16(frame.local(0)));
}

void velm_camera_load_view(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, args.u32(0)};
    const std::uint32_t variant = args.u32(1);
    const std::uint32_t area = mem.u32(kCurrentWorkArea);
    const std::uint32_t view = area + kViewMatrixOffset;
    const std::uint32_t look_at = area + kLookAtRecordOffset;
    const auto place = [&](GuestCall& call) -> GuestCall& {
        return call.arg_float_bits(camera.eye_x)
            .arg_float_bits(camera.eye_y)
            .arg_float_bits(camera.eye_z)
            .arg_float_bits(camera.target_x)
            .arg_float_bits(camera.target_y)
            .arg_float_bits(camera.target_z)
            .arg_float_bits(camera.up_x)
            .arg_float_bits(camera.up_y)
            .arg_float_bits(camera.up_z);
    };
    if (variant == kHighlightVariant) {
        const float light[3] = {static_cast<float>(static_cast<std::int8_t>(mem.u8(kViewLightX))),
                                static_cast<float>(static_cast<std::int8_t>(mem.u8(kViewLightY))),
                                static_cast<float>(static_cast<std::int8_t>(mem.u8(kViewLightZ)))};
        GuestCall call{rdram, ctx};
        place(call.arg(view).arg(look_at).arg(area + kHiliteRecordOffset));
        for (int i = 0; i < 2; ++i) {
            call.arg_float_bits(light[0]).arg_float_bits(light[1]).arg_float_bits(light[2]);
        }
        call.arg(kHiliteTextureSize).arg(kHiliteTextureSize).call(velm_mtx_look_at_hilite);
    } else if (variant == kReflectionVariant) {
        GuestCall call{rdram, ctx};
        place(call.arg(view).arg(look_at)).call(velm_mtx_look_at_reflect);
    } else {
        GuestCall call{rdram, ctx};
        place(call.arg(view)).call(velm_mtx_look_at);
    }
    if (variant == kHighlightVariant || variant == kReflectionVariant) {
        dl_append(mem, gbi::kMoveMemLookAtX, look_at);
        dl_append(mem, gbi::kMoveMemLookAtY, look_at + 16);
    }
    GuestCall{rdram, ctx}.arg(area + kViewFloatOffset).arg(view).call(velm_mtx_fixed_to_float);
}

void velm_camera_load_projection(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    velm_native_widescreen_layer_begin(rdram, ctx, kProjectionLayer);
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kLoadProjection, mem.u32(kCurrentWorkArea) + slot * kMatrixSlotBytes);
}
