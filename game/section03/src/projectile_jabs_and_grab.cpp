// The jabs and the reaching grab. Each tick their record is put back at a point of the player's
// hand; inside a slice of the native gameplay preview the once-per-tick steps wait for the slice
// that ends the tick, and the values that grow every tick come from the native model simulation.
#include "game/section03/projectile_jabs_and_grab.h"

#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "model_animation_steps.h"
#include "player_angles.h"
#include "projectile_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <array>
#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kMainPart = 0;

constexpr std::int32_t kHandPoint = 3;
constexpr std::int32_t kOtherHandPoint = 4;
constexpr std::int16_t kJabProgressStep = 3;
constexpr std::int16_t kJabEnd = 42;
constexpr float kJabEffectAhead = 30.0f;
constexpr std::int32_t kRumblePattern = 8;
constexpr std::int32_t kRumbleStrength = 2;
constexpr std::int32_t kRumbleLength = 2;

constexpr std::int32_t kGrabHandPoint = 2;
constexpr float kGrabProbeAbove = 10.0f;
constexpr float kGrabProbeBelow = -10.0f;
// The grab's own effect stands this far short of its reach.
constexpr float kGrabEffectShort = 18.0f;
constexpr std::int32_t kMirrorFrameOffset = 3;

// The reach of the grab at each third frame of its animation, out and back.
constexpr std::int32_t kReachFrameStep = 3;
constexpr std::array<float, 17> kReachByFrame{18.0f,  31.0f,  80.0f,  150.0f, 220.0f, 290.0f, 360.0f, 380.0f, 400.0f,
                                              380.0f, 360.0f, 290.0f, 220.0f, 150.0f, 80.0f,  31.0f,  18.0f};

float table_reach(std::int16_t frame) {
    if (frame < 0 || frame % kReachFrameStep != 0 || frame / kReachFrameStep >= std::ssize(kReachByFrame)) {
        return 0.0f;
    }
    return kReachByFrame[static_cast<std::size_t>(frame / kReachFrameStep)];
}

// A jab's use of its work block.
struct velm_jab_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> progress{this, 0x34};
    GuestField<std::int16_t> speed_step{this, 0x36};
    GuestField<std::int16_t> other_hand{this, 0x38};
    GuestField<float> model_scale{this, 0x58};
};

// The reaching grab's use of its work block.
struct velm_grab_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> grab_state{this, 0x34};
    GuestField<std::int16_t> mirrored_frame{this, 0x36};
    GuestField<std::int16_t> animation_length{this, 0x3A};
    GuestField<std::uint32_t> held{this, 0x48};
};

struct Jab {
    std::uint32_t scale_step;
    std::uint32_t radians;
    std::uint32_t end_effect;
};

// Puts the record at the player model's point.
void place_at_hand(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& r, std::int32_t point) {
    GuestCall{rdram, ctx}
        .arg(point)
        .arg(r.x.address())
        .arg(r.y.address())
        .arg(r.z.address())
        .call(velm_s3_core_801CB708);
}

void update_jab(std::uint8_t* rdram, guest_context* ctx, const Jab& jab) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record r{mem, args.u32(0)};
    const velm_jab_work w{mem, args.u32(1)};
    const bool in_slice = velm_native_in_continuous_slice();
    const std::uint32_t model = r.part_handle(kMainPart);
    const double step = mem.f64(jab.scale_step);

    if (w.progress != kJabEnd) {
        const float shown =
            in_slice ? velm_native_model_scalar_preceding(rdram, model, w.model_scale.address(), w.model_scale, -step)
                     : w.model_scale;
        GuestCall{rdram, ctx}.arg(r.address()).arg(kMainPart).arg_float_bits(shown).call(velm_object_part_set_scale);
        w.model_scale =
            in_slice ? velm_native_model_scalar_update(rdram, model, w.model_scale.address(), w.model_scale, -step)
                     : static_cast<float>(w.model_scale - step);

        const velm_object_record player = player_record(mem);
        GuestCall{rdram, ctx}.arg(player.address()).arg(kMainPart).call(velm_object_part_get_anim_time);
        place_at_hand(rdram, ctx, r, w.other_hand != 0 ? kOtherHandPoint : kHandPoint);
        const float step_speed = static_cast<float>(w.speed_step);
        w.speed = in_slice ? velm_native_model_scalar_update(rdram, model, w.speed.address(), w.speed, step_speed)
                           : w.speed + step_speed;
        r.rotation_y = player.rotation_y;
        w.heading = player.rotation_y;
        r.rotation_x = player.rotation_x;
        w.pitch = player.rotation_x;

        GuestCall{rdram, ctx}.arg(w.address()).call(velm_work_set_flight_velocity);
        GuestCall{rdram, ctx}.arg(w.address()).call(velm_work_set_flight_vertical_velocity);
        if (in_slice) {
            NativeHookSite site{ctx};
            site.a0 = r.address();
            site.a1 = w.address();
            velm_native_call_without_scope(rdram, ctx, velm_projectile_move);
        } else {
            GuestCall{rdram, ctx}.arg(r.address()).arg(w.address()).call(velm_projectile_move);
        }
        if (velm_native_slice_ends_source_tick()) {
            w.progress = static_cast<std::int16_t>(w.progress + kJabProgressStep);
        }
    } else if (velm_native_slice_ends_source_tick()) {
        const float heading = r.rotation_y;
        const float x = r.x + kJabEffectAhead * player_angles::sin_degrees(rdram, ctx, heading, jab.radians);
        const float z = r.z + kJabEffectAhead * player_angles::cos_degrees(rdram, ctx, heading, jab.radians);
        GuestCall{rdram, ctx}.f12(x).f14(r.y).arg_float_bits(z).arg_float_bits(heading).call_at(jab.end_effect);
        GuestCall{rdram, ctx}.arg(kRumblePattern).arg(kRumbleStrength).arg(kRumbleLength).call(velm_rumble_pattern);
        release(rdram, ctx, r);
    }
}

// The native model simulation sees the model whose ended flag the game has just read.
class Grab {
public:
    Grab(std::uint8_t* rdram, guest_context* ctx)
        : rdram_(rdram),
          ctx_(ctx),
          mem_(rdram),
          r_{mem_, GuestArgs{rdram, ctx}.u32(0)},
          w_{mem_, GuestArgs{rdram, ctx}.u32(1)},
          in_slice_(velm_native_in_continuous_slice()),
          rerun_(velm_native_in_native_flight_update()) {}

    void update() const {
        place_at_hand(rdram_, ctx_, r_, kGrabHandPoint);
        r_.rotation_y = player_record(mem_).rotation_y;
        const float time =
            GuestCall{rdram_, ctx_}.arg(r_.address()).arg(kMainPart).call(velm_object_part_get_anim_time).f0();
        const auto frame = static_cast<std::int16_t>(guest_trunc_w(time));
        const float reach = rerun_ ? velm_native_reach_value(rdram_, time) : table_reach(frame);

        if (w_.grab_state == kGrabReaching) {
            reach_out(reach);
        }
        if (w_.grab_state == kGrabStopped && velm_native_slice_ends_source_tick()) {
            turn_back(frame, reach);
        }
        if (w_.grab_state == kGrabHolding) {
            hold(reach);
        }
        if (!velm_native_reach_end_suppressed() && velm_native_slice_ends_source_tick() && ended()) {
            GuestCall{rdram_, ctx_}.call(velm_player_projectile_lock_clear);
            release(rdram_, ctx_, r_);
        }
    }

private:
    // A wall ahead stops the reach; so does touching a pickup, which the grab takes hold of.
    void reach_out(float reach) const {
        const std::uint32_t blocked = GuestCall{rdram_, ctx_}
                                          .arg(r_.address())
                                          .arg(w_.address())
                                          .arg_float_bits(reach)
                                          .arg_float_bits(kGrabProbeAbove)
                                          .arg_float_bits(kGrabProbeBelow)
                                          .call(velm_projectile_probe_ahead)
                                          .v0();
        if (blocked == 1) {
            w_.grab_state = kGrabStopped;
        }
        if (w_.contact_type == kContactPickup) {
            w_.grab_state = kGrabStopped;
            w_.held = object_record_address(w_.contact_slot);
            if (rerun_) {
                velm_native_grab_register(rdram_, w_.address());
            }
        }
    }

    // The animation jumps to the mirrored frame, so the reach shrinks back from where it stopped.
    void turn_back(std::int16_t frame, float reach) const {
        const std::int16_t length = w_.animation_length;
        if (static_cast<double>(length) * mem_.f64(kGrabMirrorFactor) > static_cast<double>(frame)) {
            const auto mirrored = static_cast<std::int16_t>(length - frame + kMirrorFrameOffset);
            w_.mirrored_frame = mirrored;
            GuestCall{rdram_, ctx_}
                .arg(r_.address())
                .arg(kMainPart)
                .arg_float_bits(static_cast<float>(mirrored))
                .call(velm_object_part_set_anim_time);
        }
        if (w_.contact_type == kContactPickup) {
            w_.grab_state = kGrabHolding;
            return;
        }
        if (w_.contact_flag == 1) {
            GuestCall{rdram_, ctx_}
                .f12(r_.x)
                .f14(r_.y)
                .arg_float_bits(r_.z)
                .arg_float_bits(projectile_steps::kSparkScale)
                .call(velm_effect_spawn_c);
        } else {
            const float heading = r_.rotation_y;
            const float tip = reach - kGrabEffectShort;
            const float x = r_.x + player_angles::sin_degrees(rdram_, ctx_, heading, kGrabEffectRadians) * tip;
            const float z = r_.z + player_angles::cos_degrees(rdram_, ctx_, heading, kGrabEffectRadians) * tip;
            GuestCall{rdram_, ctx_}.f12(x).f14(r_.y).arg_float_bits(z).call(velm_projectile_create_106);
        }
        w_.grab_state = kGrabEffectMade;
    }

    // The held pickup stands at the tip; its height is its own.
    void hold(float reach) const {
        if (rerun_ && !velm_native_grab_target_valid(rdram_, w_.address())) {
            w_.held = 0;
        }
        if (w_.held == 0) {
            return;
        }
        const velm_object_record held{mem_, w_.held};
        const float heading = r_.rotation_y;
        held.x = r_.x + player_angles::sin_degrees(rdram_, ctx_, heading, kGrabHoldRadians) * reach;
        held.z = r_.z + player_angles::cos_degrees(rdram_, ctx_, heading, kGrabHoldRadians) * reach;
    }

    // Inside a slice the preview may report the end for a model it has already sampled this tick.
    bool ended() const {
        if (animation_ended(rdram_, ctx_, r_)) {
            return true;
        }
        if (!in_slice_) {
            return false;
        }
        NativeHookSite site{ctx_};
        site.s0 = w_.address();
        site.s1 = r_.address();
        return velm_native_preview_hook(rdram_, ctx_, site::kGrabEndSite) != 0;
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;
    velm_object_record r_;
    velm_grab_work w_;
    bool in_slice_;
    bool rerun_;
};

}  // namespace

void velm_projectile_update_101(std::uint8_t* rdram, guest_context* ctx) {
    update_jab(rdram, ctx, Jab{kJab101ScaleStep, kJab101Radians, fn::velm_projectile_create_102});
}

void velm_projectile_update_103(std::uint8_t* rdram, guest_context* ctx) {
    update_jab(rdram, ctx, Jab{kJab103ScaleStep, kJab103Radians, fn::velm_projectile_create_104});
}

// The native preview runs this routine itself, on a copied register file, at its own time.
void velm_s3_core_801D05A8(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_reach_deferred()) {
        return;
    }
    Grab{rdram, ctx}.update();
}
