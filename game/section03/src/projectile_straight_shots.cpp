// The straight shots, the fading shot and the hit effects. A hit ends a shot once per tick (see
// projectile_steps.h); a hit effect is released only by the per-tick call, never inside a slice.
#include "game/section03/projectile_straight_shots.h"

#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "projectile_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::projectile_steps;

namespace {

namespace fading = fading_shot_constants;

// Launch point more than 1,000 units away (a squared distance).
constexpr float kStraightRangeSquared = 1000000.0f;
constexpr float kFixedProbeSize = 15.0f;

enum class Velocity { kFromAngles, kFlight };
// How a kind's hit effect is placed: at the point, with the shot's charged flag, or also turned
// to the shot's heading.
enum class HitEffect { kAtPoint, kCharged, kHeadedCharged };

struct StraightShot {
    Velocity velocity;
    // False: the probe size is the shot's own (work +0x34, larger when charged).
    bool fixed_probe;
    HitEffect effect;
    guest_func create_effect;
};

// Probe size n (kinds with their own), and the charged flag handed to the hit effect.
GuestField<std::int16_t> probe_size(const velm_object_work& work) { return work.counter[0]; }
GuestField<std::int16_t> charged(const velm_object_work& work) { return work.counter[1]; }
// Kind 90: its tick counter and the model scale of part 0 while it fades.
GuestField<std::int16_t> ticks(const velm_object_work& work) { return work.counter[1]; }
GuestField<float> fade_scale(const velm_object_work& work) { return work.value_float[4]; }

void move_straight(std::uint8_t* rdram, guest_context* ctx, const Projectile& p, Velocity velocity) {
    if (velocity == Velocity::kFlight) {
        GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_set_flight_velocity);
        GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_set_flight_vertical_velocity);
    } else {
        GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_set_velocity_from_angles);
    }
    GuestCall{rdram, ctx}.arg(p.record.address()).arg(p.work.address()).call(velm_projectile_move);
}

bool struck(std::uint8_t* rdram, guest_context* ctx, const Projectile& p, bool fixed_probe) {
    const float n = fixed_probe ? kFixedProbeSize : static_cast<float>(static_cast<std::int16_t>(probe_size(p.work)));
    bool hit = GuestCall{rdram, ctx}
                   .arg(p.record.address())
                   .arg(p.work.address())
                   .arg_float_bits(n)
                   .arg_float_bits(n)
                   .arg_float_bits(-n)
                   .call(velm_projectile_probe_ahead)
                   .v0() != 0;
    const bool beyond = GuestCall{rdram, ctx}
                            .arg(p.record.address())
                            .arg(p.work.address())
                            .arg_float_bits(kStraightRangeSquared)
                            .call(velm_projectile_beyond_range)
                            .v0() != 0;
    if (beyond || p.work.contact_slot != kNoContact) {
        hit = true;
    }
    return hit;
}

void leave_hit_effect(std::uint8_t* rdram, guest_context* ctx, const Projectile& p, const StraightShot& shot) {
    GuestCall effect{rdram, ctx};
    effect.f12(p.record.x).f14(p.record.y).arg_float_bits(p.record.z);
    if (p.work.contact_flag == 1) {
        // The object is not harmed by the shot.
        effect.arg_float_bits(kSparkScale).call(velm_effect_spawn_c);
        return;
    }
    switch (shot.effect) {
        case HitEffect::kAtPoint:
            break;
        case HitEffect::kCharged:
            effect.arg(static_cast<std::int32_t>(charged(p.work)));
            break;
        case HitEffect::kHeadedCharged:
            effect.arg_float_bits(p.record.rotation_y).arg(static_cast<std::int32_t>(charged(p.work)));
            break;
    }
    effect.call(shot.create_effect);
}

void fly_straight(std::uint8_t* rdram, guest_context* ctx, const Projectile& p, const StraightShot& shot) {
    move_straight(rdram, ctx, p, shot.velocity);
    if (struck(rdram, ctx, p, shot.fixed_probe) && hit_takes_effect(p.work)) {
        leave_hit_effect(rdram, ctx, p, shot);
        release(rdram, ctx, p.record);
    }
}

}  // namespace

void velm_projectile_update_91(std::uint8_t* rdram, guest_context* ctx) {
    fly_straight(rdram, ctx, projectile_of(rdram, ctx),
                 {Velocity::kFromAngles, true, HitEffect::kAtPoint, velm_projectile_create_92});
}

void velm_projectile_update_93(std::uint8_t* rdram, guest_context* ctx) {
    fly_straight(rdram, ctx, projectile_of(rdram, ctx),
                 {Velocity::kFromAngles, false, HitEffect::kCharged, velm_projectile_create_94});
}

void velm_projectile_update_95(std::uint8_t* rdram, guest_context* ctx) {
    fly_straight(rdram, ctx, projectile_of(rdram, ctx),
                 {Velocity::kFromAngles, false, HitEffect::kCharged, velm_projectile_create_96});
}

void velm_projectile_update_97(std::uint8_t* rdram, guest_context* ctx) {
    fly_straight(rdram, ctx, projectile_of(rdram, ctx),
                 {Velocity::kFlight, true, HitEffect::kAtPoint, velm_projectile_create_98});
}

void velm_projectile_update_99(std::uint8_t* rdram, guest_context* ctx) {
    fly_straight(rdram, ctx, projectile_of(rdram, ctx),
                 {Velocity::kFlight, false, HitEffect::kCharged, velm_projectile_create_100});
}

void velm_projectile_update_107(std::uint8_t* rdram, guest_context* ctx) {
    constexpr float kOpeningSpeed = 25.0f;
    constexpr float kCruisingSpeed = 30.0f;
    const Projectile p = projectile_of(rdram, ctx);
    // The opening animation holds on its last frame; the shot then changes to its second one and
    // speeds up, once.
    if (p.work.speed == kOpeningSpeed && animation_ended(rdram, ctx, p.record)) {
        GuestCall{rdram, ctx}.arg(p.record.address()).arg(0u).arg(1u).call(velm_object_part_set_animation);
        p.work.speed = kCruisingSpeed;
    }
    fly_straight(rdram, ctx, p, {Velocity::kFromAngles, false, HitEffect::kHeadedCharged, velm_projectile_create_108});
}

void velm_projectile_update_90(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int16_t kFlightTicks = 20;
    constexpr float kSpinPerTick = 25.0f;
    const GuestMemory mem{rdram};
    const Projectile p = projectile_of(rdram, ctx);
    GuestCall{rdram, ctx}.arg(p.work.address()).call(velm_work_set_velocity_from_angles);
    GuestCall{rdram, ctx}.arg(p.record.address()).arg(p.work.address()).call(velm_projectile_move);

    const std::int16_t t = static_cast<std::int16_t>(ticks(p.work) + 1);
    if (velm_native_slice_ends_source_tick()) {
        ticks(p.work) = t;
    }
    bool done = false;
    if (t > kFlightTicks) {
        p.work.hit_flash = 0;
        const std::uint32_t model = p.record.part_handle(0);
        const std::uint32_t owner = fade_scale(p.work).address();
        const float a = fade_scale(p.work);
        const bool in_slice = velm_native_in_continuous_slice();
        if (in_slice ? velm_native_model_scalar_positive(rdram, model, owner, a) : a > 0.0f) {
            const double step = mem.f64(fading::kFadeStep);
            const float faded = in_slice ? velm_native_model_scalar_update(rdram, model, owner, a, -step)
                                         : static_cast<float>(static_cast<double>(a) - step);
            fade_scale(p.work) = faded;
            set_part_scale(rdram, ctx, p.record, faded);
        } else {
            done = true;
        }
    }

    set_uniform_scale(p.record, grown(p.record.scale_x, slice_coefficient(mem, fading::kGrowth)));
    p.record.rotation_z = GuestCall{rdram, ctx}
                              .f12(p.record.rotation_z)
                              .f14(velm_native_slice_scale_float(kSpinPerTick))
                              .call(velm_angle_add_wrap360)
                              .f0();

    if (done && velm_native_slice_ends_source_tick()) {
        GuestCall{rdram, ctx}.call(velm_player_projectile_lock_clear);
        release(rdram, ctx, p.record);
    }
}

void velm_projectile_update_effect(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_in_continuous_slice()) {
        return;
    }
    const Projectile p = projectile_of(rdram, ctx);
    if (animation_ended(rdram, ctx, p.record)) {
        release(rdram, ctx, p.record);
    }
}
