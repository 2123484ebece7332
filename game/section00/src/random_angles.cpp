// Random draws and angle arithmetic in degrees. The arctangent is a continued fraction in single
// precision; only the radians-to-degrees division is a double step.
#include "game/section00/random_angles.h"

#include "game/section00/math.h"
#include "runtime/guest_call.h"

#include <cmath>

using namespace game::section00;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr std::int32_t kRandomMultiplier = 549;

float call_f32(std::uint8_t* rdram, guest_context* ctx, guest_func fn, float a, float b) {
    return GuestCall{rdram, ctx}.f12(a).f14(b).call(fn).f0();
}

// Brings an angle of [360, 720) back by one turn.
float reduce_full_turn(float d) { return d >= 360.0f ? d - 360.0f : d; }

}  // namespace

void velm_random_below(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t n = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    const std::int32_t state = mem.s16(kRandomState);
    const std::int32_t next = state * kRandomMultiplier - 1;
    mem.set_u16(kRandomState, static_cast<std::uint16_t>(next));
    if (n == 0) {
        guest_return_s32(ctx, static_cast<std::int16_t>(next));
    } else if (n > 0) {
        guest_return_s32(ctx, ((next & 0xFFFF) * n) >> 16);
    } else {
        const std::int32_t p = static_cast<std::int16_t>(next) * n;
        guest_return_s32(ctx, p < 0 ? (p + 0x7FFF) >> 15 : p >> 15);
    }
}

// atan t = t / (1 + t^2 / (3 + 4t^2 / (5 + ... 36t^2 / 13))), folded through 1/t outside [-1, 1].
void velm_atan(std::uint8_t* rdram, guest_context* ctx) {
    float t = GuestArgs{rdram, ctx}.f12();
    int side = 0;
    if (t > 1.0f) {
        side = 1;
    } else if (t < -1.0f) {
        side = -1;
    }
    if (side != 0) {
        t = 1.0f / t;
    }
    const float t2 = t * t;
    float denominator = 13.0f;
    float numerator = 36.0f * t2;
    for (int k = 5; k >= 1; --k) {
        const float q = numerator / denominator;
        numerator = static_cast<float>(k * k) * t2;
        denominator = static_cast<float>(2 * k + 1) + q;
    }
    const float r = t / (1.0f + numerator / denominator);
    if (side == 1) {
        guest_return_f32(ctx, kHalfPi - r);
    } else if (side == -1) {
        guest_return_f32(ctx, -kHalfPi - r);
    } else {
        guest_return_f32(ctx, r);
    }
}

void velm_atan2_deg(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float y = args.f12();
    const float x = args.f14();
    float r;
    if (x == 0.0f) {
        r = y > 0.0f ? kHalfPi : -kHalfPi;
    } else {
        r = GuestCall{rdram, ctx}.f12(y / x).call(velm_atan).f0();
        if (x < 0.0f) {
            r = r + kPi;
        }
    }
    const float scaled = r * 180.0f;
    float d = static_cast<float>(static_cast<double>(scaled) / GuestMemory{rdram}.f64(kRadiansToDegreesDivisor));
    if (d < 0.0f) {
        d = d + 360.0f;
    }
    guest_return_f32(ctx, d);
}

void velm_atan2_deg360(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_f32(ctx, reduce_full_turn(call_f32(rdram, ctx, velm_atan2_deg, args.f12(), args.f14())));
}

void velm_atan2_deg_reverse(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float d = call_f32(rdram, ctx, velm_atan2_deg, args.f12(), -args.f14()) + 180.0f;
    guest_return_f32(ctx, reduce_full_turn(d));
}

void velm_atan2_deg_reverse_minus90(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    float d = call_f32(rdram, ctx, velm_atan2_deg, args.f12(), -args.f14()) - 90.0f;
    if (d < 0.0f) {
        d = d + 360.0f;
    }
    guest_return_f32(ctx, d);
}

// One step of wrapping only: sums outside (-360, 720) stay outside [0, 360).
void velm_angle_add_wrap360(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    float s = args.f12() + args.f14();
    if (s >= 360.0f) {
        s = s - 360.0f;
    } else if (s < 0.0f) {
        s = s + 360.0f;
    }
    guest_return_f32(ctx, s);
}

void velm_angle_fold_right_half(std::uint8_t* rdram, guest_context* ctx) {
    const float a = GuestArgs{rdram, ctx}.f12();
    if (a > 90.0f && a <= 180.0f) {
        guest_return_f32(ctx, 180.0f - a);
    } else if (a > 180.0f && a < 270.0f) {
        guest_return_f32(ctx, 540.0f - a);
    } else {
        guest_return_f32(ctx, a);
    }
}

// Which way to turn from heading a to heading b: 0 within the tolerance, 1 for the short way
// through increasing angles, -1 for the other.
void velm_angle_steer_direction(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float tolerance = args.float_bits(2);
    float d = args.f14() - args.f12();
    if (d < 0.0f) {
        d = d + 360.0f;
    }
    if (d < tolerance || d > 360.0f - tolerance) {
        guest_return_s32(ctx, 0);
    } else {
        guest_return_s32(ctx, d >= 180.0f ? -1 : 1);
    }
}

void velm_vector_to_angles(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    const std::uint32_t elevation_out = args.u32(3);
    const std::uint32_t heading_out = args.u32(4);
    mem.set_f32(heading_out, call_f32(rdram, ctx, velm_atan2_deg360, x, z));
    float length = std::sqrt(x * x + z * z);
    if (std::isnan(length)) {
        length = GuestCall{rdram, ctx}.f12(x * x + z * z).call(velm_sqrtf).f0();
    }
    mem.set_f32(elevation_out, call_f32(rdram, ctx, velm_atan2_deg_reverse, y, length));
}

void velm_vector_tilt_angles(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    const std::uint32_t out[4] = {args.u32(4), args.u32(5), args.u32(6), args.u32(7)};
    float ax = call_f32(rdram, ctx, velm_atan2_deg, z, y);
    if (ax < 0.0f) {
        ax = ax + 360.0f;
    }
    float az = call_f32(rdram, ctx, velm_atan2_deg, y, x) - 90.0f;
    if (az < 0.0f) {
        az = az + 360.0f;
    }
    mem.set_f32(out[0], ax);
    mem.set_f32(out[1], 0.0f);
    mem.set_f32(out[2], az);
    const float folded_x = ax >= 180.0f ? 360.0f - ax : ax;
    const float folded_z = az >= 180.0f ? 360.0f - az : az;
    mem.set_f32(out[3], folded_x > folded_z ? folded_x : folded_z);
}
