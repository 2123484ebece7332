// The homing shot and its puff. Inside a slice of the native gameplay preview the shot's motion,
// its weave phase, its turns and its target come from the native homing hooks, so that one game
// tick still advances the counter once, the phase by 40 and each angle by one step.
#include "game/section03/projectile_homing_shot.h"

#include "game/section00/functions.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "projectile_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint8_t kTouchedUnharmed = 1;

constexpr float kProbeDistance = 10.0f;
constexpr float kProbeAbove = 10.0f;
constexpr float kProbeBelow = -10.0f;
constexpr float kRangeSquared = 2250000.0f;
constexpr float kWeavePhaseStep = 40.0f;
constexpr float kWeaveAmplitude = 30.0f;
// Homing acts while the counter, before its increment, lies in this range.
constexpr std::uint16_t kFirstHomingTick = 4;
constexpr std::uint16_t kLastHomingTick = 94;
constexpr float kHeadingTurn = 1.0f;
constexpr float kQuickHeadingTurn = 1.5f;
constexpr std::uint8_t kQuickTurningCharacter = 1;
constexpr float kPitchTurn = 2.0f;
constexpr float kHomingHalfTurn = 180.0f;

constexpr float kPuffTargetScale = 5.0f;
constexpr float kPuffSpin = 25.0f;

// The homing shot's own use of its work block.
struct velm_homing_shot_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::uint16_t> target_ticks{this, 0x34};
    GuestField<std::int16_t> weave_phase{this, 0x36};
    GuestField<float> base_pitch{this, 0x58};
};

// The puff's model scale of part 0 while it shrinks.
struct velm_puff_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<float> model_scale{this, 0x58};
};

// The source sample's fields the native homing hooks hand back.
enum SampleField : std::int32_t {
    kSampleX = 0,
    kSampleY = 1,
    kSampleZ = 2,
    kSampleHeading = 3,
    kSampleBasePitch = 4,
    kSampleWeaveBase = 5,
};

float wrap360(std::uint8_t* rdram, guest_context* ctx, float angle, float step) {
    return GuestCall{rdram, ctx}.f12(angle).f14(step).call(velm_angle_add_wrap360).f0();
}

// The world's spark where the touched object is not harmed, else the kind's own puff.
void end_in_puff(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& r, const velm_object_work& w) {
    if (w.contact_flag == kTouchedUnharmed) {
        GuestCall{rdram, ctx}
            .f12(r.x)
            .f14(r.y)
            .arg_float_bits(r.z)
            .arg_float_bits(projectile_steps::kSparkScale)
            .call(velm_effect_spawn_c);
    } else {
        GuestCall{rdram, ctx}.f12(r.x).f14(r.y).arg_float_bits(r.z).call(velm_projectile_create_87);
    }
    release(rdram, ctx, r);
}

class HomingShot {
public:
    HomingShot(std::uint8_t* rdram, guest_context* ctx)
        : rdram_(rdram),
          ctx_(ctx),
          r_{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)},
          w_{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(1)},
          in_slice_(velm_native_in_continuous_slice()) {}

    void update() const {
        move();
        weave();
        const bool hit = probe_hit();
        const std::uint32_t target = find_target();
        if (target != 0) {
            home_on(velm_object_record{GuestMemory{rdram_}, target});
        }
        if (hit && projectile_steps::hit_takes_effect(w_)) {
            end_in_puff(rdram_, ctx_, r_, w_);
        }
        if (in_slice_) {
            velm_native_homing_publish(rdram_, r_.address());
        }
    }

private:
    void move() const {
        if (in_slice_) {
            NativeHookSite site{ctx_};
            site.a0 = r_.address();
            site.a1 = w_.address();
            velm_native_homing_motion(rdram_, ctx_);
            return;
        }
        GuestCall{rdram_, ctx_}.arg(w_.address()).call(velm_work_set_velocity_from_angles);
        GuestCall{rdram_, ctx_}.arg(w_.address()).call(velm_work_set_vertical_velocity_from_pitch);
        GuestCall{rdram_, ctx_}.arg(r_.address()).arg(w_.address()).call(velm_projectile_move);
    }

    // The phase is kept in whole degrees; the flown pitch swings 30 degrees about the base pitch.
    void weave() const {
        float phase;
        if (in_slice_) {
            phase = velm_native_advance_short_angle(rdram_, model(), w_.weave_phase.address(), kWeavePhaseStep);
        } else {
            const float next = wrap360(rdram_, ctx_, static_cast<float>(w_.weave_phase), kWeavePhaseStep);
            w_.weave_phase = static_cast<std::int16_t>(guest_trunc_w(next));
            phase = static_cast<float>(w_.weave_phase);
        }
        const float base = in_slice_ ? sample(kSampleWeaveBase) : w_.base_pitch;
        const GuestMemory mem{rdram_};
        const float radians = static_cast<float>(static_cast<double>(phase) * mem.f64(kHomingWeaveRadians));
        const float s = GuestCall{rdram_, ctx_}.f12(radians).call(velm_sinf).f0();
        w_.pitch = wrap360(rdram_, ctx_, base, kWeaveAmplitude * s);
    }

    bool probe_hit() const {
        bool hit = GuestCall{rdram_, ctx_}
                       .arg(r_.address())
                       .arg(w_.address())
                       .arg_float_bits(kProbeDistance)
                       .arg_float_bits(kProbeAbove)
                       .arg_float_bits(kProbeBelow)
                       .call(velm_projectile_probe_ahead)
                       .v0() != 0;
        const std::uint32_t beyond = GuestCall{rdram_, ctx_}
                                         .arg(r_.address())
                                         .arg(w_.address())
                                         .arg_float_bits(kRangeSquared)
                                         .call(velm_projectile_beyond_range)
                                         .v0();
        if (beyond == 1 || w_.contact_slot != kNoContact) {
            hit = true;
        }
        return hit;
    }

    std::uint32_t find_target() const {
        if (in_slice_) {
            NativeHookSite site{ctx_};
            site.a0 = r_.address();
            return velm_native_homing_target(rdram_, ctx_);
        }
        return GuestCall{rdram_, ctx_}.arg(r_.address()).call(velm_homing_find_target).v0();
    }

    void home_on(const velm_object_record& target) const {
        const GuestMemory mem{rdram_};
        const bool quick = game::section00::velm_game_state{mem}.current_character == kQuickTurningCharacter;
        const float turn = quick ? kQuickHeadingTurn : kHeadingTurn;
        const std::uint16_t ticks = w_.target_ticks;
        if (!in_slice_ || velm_native_slice_ends_source_tick()) {
            w_.target_ticks = static_cast<std::uint16_t>(ticks + 1);
        }
        if (ticks < kFirstHomingTick || ticks > kLastHomingTick) {
            return;
        }
        const float x = in_slice_ ? sample(kSampleX) : r_.x;
        const float y = in_slice_ ? sample(kSampleY) : r_.y;
        const float z = in_slice_ ? sample(kSampleZ) : r_.z;
        const float dx = target.x - x;
        const float dy = target.y - y;
        const float dz = target.z - z;

        const float bearing = GuestCall{rdram_, ctx_}.f12(dx).f14(dz).call(velm_atan2_deg360).f0();
        const float heading = in_slice_ ? sample(kSampleHeading) : w_.heading;
        const float off_heading = wrap360(rdram_, ctx_, bearing, -heading);
        turn_angle(w_.heading, off_heading >= kHomingHalfTurn ? -turn : turn);

        const float level = GuestCall{rdram_, ctx_}.f12(dz * dz + dx * dx).call(velm_sqrtf).f0();
        const float elevation = GuestCall{rdram_, ctx_}.f12(dy).f14(level).call(velm_atan2_deg_reverse).f0();
        const float base = in_slice_ ? sample(kSampleBasePitch) : w_.base_pitch;
        const float off_pitch = wrap360(rdram_, ctx_, elevation, -base);
        turn_angle(w_.base_pitch, off_pitch >= kHomingHalfTurn ? -kPitchTurn : kPitchTurn);
    }

    void turn_angle(const GuestField<float>& angle, float step) const {
        angle = in_slice_ ? velm_native_latched_angle(rdram_, model(), angle.address(), angle, step)
                          : wrap360(rdram_, ctx_, angle, step);
    }

    float sample(SampleField field) const {
        NativeHookSite site{ctx_};
        site.a0 = r_.address();
        return velm_native_homing_sample_field(rdram_, ctx_, field);
    }

    std::uint32_t model() const { return r_.part_handle(0); }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    velm_object_record r_;
    velm_homing_shot_work w_;
    bool in_slice_;
};

}  // namespace

void velm_projectile_update_86(std::uint8_t* rdram, guest_context* ctx) { HomingShot{rdram, ctx}.update(); }

// The puff grows toward five times its size while it spins, then its model shrinks away.
void velm_projectile_update_87(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record r{mem, args.u32(0)};
    const velm_puff_work w{mem, args.u32(1)};
    const bool in_slice = velm_native_in_continuous_slice();

    const double growth = mem.f64(kPuffGrowth);
    const double slice_growth = in_slice ? velm_native_approach_coefficient(growth) : growth;
    const float grown = r.scale_x;
    const float scale = static_cast<float>(grown + (kPuffTargetScale - static_cast<double>(grown)) * slice_growth);
    r.scale_x = scale;
    r.scale_y = scale;
    r.scale_z = scale;
    r.rotation_z = wrap360(rdram, ctx, r.rotation_z, velm_native_slice_scale_float(kPuffSpin));

    const float at_tick_end = in_slice ? velm_native_source_tick_approach(scale, kPuffTargetScale, growth) : scale;
    if (!(at_tick_end > mem.f64(kPuffFadeThreshold))) {
        return;
    }
    const double shrink = mem.f64(kPuffShrink);
    const double slice_shrink = in_slice ? velm_native_approach_coefficient(shrink) : shrink;
    const float before = w.model_scale;
    const float model_scale = static_cast<float>(before + -static_cast<double>(before) * slice_shrink);
    w.model_scale = model_scale;
    GuestCall{rdram, ctx}.arg(r.address()).arg(0u).arg_float_bits(model_scale).call(velm_object_part_set_scale);
    if (shrink > model_scale && velm_native_slice_ends_source_tick()) {
        release(rdram, ctx, r);
    }
}
