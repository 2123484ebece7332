#pragma once
// The angle steps the player's routines share: the wrapped sum of two angles, the sine and cosine
// of a heading through the degree-to-radian factor each routine reads from the module's data at
// every call, and the heading of a direction.

#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section03::player_angles {

inline float wrap_add(std::uint8_t* rdram, guest_context* ctx, float a, float b) {
    return GuestCall{rdram, ctx}.f12(a).f14(b).call(velm_angle_add_wrap360).f0();
}

// The angle widened to double, scaled by the factor and rounded back to float, as the game passes
// it to its sine and cosine.
inline float radians(const GuestMemory& mem, float degrees, std::uint32_t factor) {
    return static_cast<float>(static_cast<double>(degrees) * mem.f64(factor));
}

inline float sin_degrees(std::uint8_t* rdram, guest_context* ctx, float degrees, std::uint32_t factor) {
    return GuestCall{rdram, ctx}.f12(radians(GuestMemory{rdram}, degrees, factor)).call(velm_sinf).f0();
}

inline float cos_degrees(std::uint8_t* rdram, guest_context* ctx, float degrees, std::uint32_t factor) {
    return GuestCall{rdram, ctx}.f12(radians(GuestMemory{rdram}, degrees, factor)).call(velm_cosf).f0();
}

// The heading of the direction (dx, dz) in [0, 360): 0 along +z, 90 along +x.
inline float heading_of(std::uint8_t* rdram, guest_context* ctx, float dx, float dz) {
    return GuestCall{rdram, ctx}.f12(dx).f14(dz).call(velm_atan2_deg360).f0();
}

// The signed turn from `from` to `to`, in [-180, 180).
inline float turn_between(std::uint8_t* rdram, guest_context* ctx, float from, float to) {
    const float d = wrap_add(rdram, ctx, to, -from);
    return d >= 180.0f ? d - 360.0f : d;
}

}  // namespace game::section03::player_angles
