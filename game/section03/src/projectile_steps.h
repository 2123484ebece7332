#pragma once
// Steps the projectile kinds' per-frame routines share. The native preview runs these routines
// several times per game tick, so what must happen once per tick (a burst, a stage change, a
// release) is gated on the slice that ends the tick, and every per-tick coefficient becomes the
// slice's own inside a slice.

#include "game/section00/functions.h"
#include "game/section00/object_parts.h"
#include "game/section03/functions.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "model_animation_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "world_steps.h"

#include <cstdint>

namespace game::section03::projectile_steps {

inline constexpr std::uint32_t kReleasePartModels = 1;
// A projectile's model is its part 0, its sprite part 1.
inline constexpr std::uint32_t kModelPart = 0;
inline constexpr std::uint32_t kSpritePart = 1;
// The scale of the spark a projectile's hit leaves.
inline constexpr float kSparkScale = 1.0f;

// A kind routine's a0 record and a1 work block.
struct Projectile {
    velm_object_record record;
    velm_object_work work;
};

inline Projectile projectile_of(std::uint8_t* rdram, const guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    return Projectile{velm_object_record{mem, args.u32(0)}, velm_object_work{mem, args.u32(1)}};
}

// A hit takes effect on the slice that ends the tick, or at once when the contact pairing has
// recorded a partner (which it does only once per tick).
inline bool hit_takes_effect(const velm_object_work& work) {
    return velm_native_slice_ends_source_tick() || work.contact_slot != kNoContact;
}

inline void set_part_scale(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, float scale) {
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).arg_float_bits(scale).call(velm_object_part_set_scale);
}

// The per-tick approach coefficient read from the module's data, as the current slice needs it.
inline double slice_coefficient(const GuestMemory& mem, std::uint32_t address) {
    const double coefficient = mem.f64(address);
    return velm_native_in_continuous_slice() ? velm_native_approach_coefficient(coefficient) : coefficient;
}

// One step of a value shrinking toward 0: s += -s * c, in double as the game forms it.
inline float shrunk(float value, double coefficient) {
    return static_cast<float>(static_cast<double>(value) + static_cast<double>(-value) * coefficient);
}

// One step of a value growing toward 1: x += (1.0 - x) * c.
inline float grown(float value, double coefficient) {
    return static_cast<float>(static_cast<double>(value) + (1.0 - static_cast<double>(value)) * coefficient);
}

inline void set_uniform_scale(const velm_object_record& record, float scale) {
    record.scale_x = scale;
    record.scale_y = scale;
    record.scale_z = scale;
}

inline void rumble_for_burst(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(8u).arg(2u).arg(2u).call(velm_rumble_pattern);
}

}  // namespace game::section03::projectile_steps
