#pragma once
// What the routines of the world section's own object kinds and pickups share: the current object
// and its work block, the native enemy layer's offer of the tick and its equation sites, the
// gameplay preview's sites, the angle steps, sine and cosine of section 0, the section's double
// constants, the state changes that restart a state's set-up, and the end of an animation as the
// native layer samples it.

#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/world_module.h"
#include "spawn_point_group.h"
#include "world_steps.h"

#include <cstdint>

namespace game::section03 {

class WorldKind {
public:
    WorldKind(std::uint8_t* rdram, guest_context* ctx)
        : rdram_(rdram), ctx_(ctx), mem_(rdram), object(mem_, mem_.u32(kCurrentObject)), work(mem_, object.work) {}

    GuestMemory mem() const { return mem_; }
    GuestCall call() const { return GuestCall{rdram_, ctx_}; }
    guest_context* ctx() const { return ctx_; }

    // The preview's answer at a site: nonzero when it did the step after the site.
    bool previewed(std::uint32_t site) const { return velm_native_preview_hook(rdram_, ctx_, site) != 0; }
    // A site where the preview may supply the step's result in f0 instead of `value`.
    float previewed_or(std::uint32_t site, float value) const { return through(site, 0, value); }
    // A value in register `fpr` that the preview may replace at `site`.
    float through(std::uint32_t site, unsigned fpr, float value) const {
        ctx_->f[fpr].fl = value;
        return previewed(site) ? ctx_->f[fpr].fl : value;
    }
    // A double step at `site`: f0 holds the value and f2 the step, both as doubles, and a preview
    // that did the step leaves its result in f0 as a double; otherwise the game takes the
    // difference or the sum of the two registers.
    double previewed_difference(std::uint32_t site, double value, double step) const {
        return double_step(site, value, step) ? ctx_->f[0].d : ctx_->f[0].d - ctx_->f[2].d;
    }
    double previewed_sum(std::uint32_t site, double value, double step) const {
        return double_step(site, value, step) ? ctx_->f[0].d : ctx_->f[0].d + ctx_->f[2].d;
    }

    // True when the native enemy layer has run the object for this tick under `routine`.
    bool enemy_layer_ran(std::uint32_t address, guest_func routine) const {
        return velm_native_enemy_update_gate(rdram_, ctx_, address, kRomAddress, routine) != 0;
    }
    // A per-tick store the native layer may replace.
    float equation(std::uint32_t site, float value) const {
        guest_set_fpr_s(ctx_, 0, value);
        velm_native_enemy_equation_hook(rdram_, ctx_, site);
        return guest_fpr_s(ctx_, 0);
    }
    float wrap(float angle, float step) const { return call().f12(angle).f14(step).call(velm_angle_add_wrap360).f0(); }
    // The wrapped angle in whole degrees.
    std::int16_t wrap_whole(std::int16_t angle, float step) const {
        return static_cast<std::int16_t>(guest_trunc_w(wrap(static_cast<float>(angle), step)));
    }
    float sin(float x) const { return call().f12(x).call(velm_sinf).f0(); }
    float cos(float x) const { return call().f12(x).call(velm_cosf).f0(); }
    std::int32_t random_below(std::int32_t n) const { return call().arg(n).call(velm_random_below).s_v0(); }
    double constant(std::uint32_t address) const { return mem_.f64(address); }
    // An angle in whole degrees as radians by the section's factor at `factor`, rounded to float.
    float radians(std::int16_t angle, std::uint32_t factor) const {
        return static_cast<float>(angle * constant(factor));
    }

    void set_scale(float s) const {
        object.scale_x = s;
        object.scale_y = s;
        object.scale_z = s;
    }

    void enter(const velm_object_record& record, std::int32_t state) const {
        record.state = state;
        velm_object_work{mem_, record.work}.first_call = 0;
    }
    void enter(std::int32_t state) const { enter(object, state); }
    bool first_run() const {
        if (work.first_call != 0) {
            return false;
        }
        work.first_call = 1;
        return true;
    }
    void start_animation(std::uint32_t record, std::uint32_t slot) const {
        call().arg(record).arg(0u).arg(slot).call(velm_object_part_set_animation);
    }
    // The end of part 0's animation, as the native layer samples the model.
    bool animation_ended() const {
        const std::uint32_t ended = call().arg(object.address()).arg(0u).call(velm_object_part_anim_ended).v0();
        NativeHookSite site{ctx_};
        site.a0 = object.part_handle(0);
        site.v0 = ended;
        velm_native_sample_model_animation(rdram_, ctx_);
        return site.v0 != 0;
    }
    // The movement probe of `mode` `distance` ahead of the object; true when the way is blocked,
    // which also stops the object.
    bool blocked(std::uint32_t mode, float distance) const {
        return call()
                   .arg(object.address())
                   .arg(mode)
                   .arg_float_bits(distance)
                   .arg_float_bits(0.0f)
                   .arg_float_bits(0.0f)
                   .arg_float_bits(0.0f)
                   .call(velm_s3_demo_801E7B78)
                   .v0() != 0;
    }
    // The heading after bouncing off what the last probe met.
    float bounced_heading() const {
        const std::uint32_t side = call().call(velm_world_frame_pattern).v0();
        return call().arg(object.address()).arg(side).call(velm_object_bounce_heading).f0();
    }
    // A contact routine's answer to a projectile: a hit flashes, the last hit point enters
    // `last_hit_state`.
    void take_hit(std::int32_t last_hit_state) const {
        if (contact_code() == kContactHit) {
            work.hit_flash = kContactFlashTicks;
        } else if (contact_code() == kContactHitPointsGone) {
            enter(last_hit_state);
        }
    }
    std::uint32_t create_group(std::uint32_t list, float x, float y, float z, float yaw) const {
        return call()
            .arg(list)
            .arg_float_bits(x)
            .arg_float_bits(y)
            .arg_float_bits(z)
            .arg_float_bits(yaw)
            .call(velm_object_create_group)
            .v0();
    }
    // The point `distance` in front of the object: (0, 0, distance) turned by its yaw about the y
    // axis, then moved to its position.
    WorldPoint ahead(float distance) const {
        GuestStackFrame frame{ctx_, 3 * game::section00::kMatrixBytes + 12};
        const std::uint32_t rotation = frame.local(0);
        const std::uint32_t translation = frame.local(game::section00::kMatrixBytes);
        const std::uint32_t both = frame.local(2 * game::section00::kMatrixBytes);
        const game::section00::velm_vec3 out{mem_, frame.local(3 * game::section00::kMatrixBytes)};
        call()
            .arg(rotation)
            .arg_float_bits(object.rotation_y)
            .arg_float_bits(0.0f)
            .arg_float_bits(1.0f)
            .arg_float_bits(0.0f)
            .call(velm_mtxf_rotate_axis);
        call()
            .arg(translation)
            .arg_float_bits(object.x)
            .arg_float_bits(object.y)
            .arg_float_bits(object.z)
            .call(velm_mtxf_translate);
        call().arg(rotation).arg(translation).arg(both).call(velm_mtxf_multiply);
        call()
            .arg(both)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(distance)
            .arg(out.x.address())
            .arg(out.y.address())
            .arg(out.z.address())
            .call(velm_mtxf_transform_point);
        return {out.x, out.y, out.z};
    }
    void destroy() const { call().arg(object.address()).call(velm_object_destroy_with_drop); }
    std::int32_t contact_code() const { return mem_.s32(kContactCode); }

private:
    bool double_step(std::uint32_t site, double value, double step) const {
        ctx_->f[0].d = value;
        ctx_->f[2].d = step;
        return previewed(site);
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;

public:
    velm_object_record object;
    velm_object_work work;
};

// The height a record stands at after its next move: the second height the probe finds where it
// finds one (the record is enclosed), else the ground's.
inline float next_position_height(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestStackFrame frame{ctx, 8};
    const velm_probe_heights heights{GuestMemory{rdram}, frame.local(0)};
    const std::uint32_t enclosed = GuestCall{rdram, ctx}
                                       .arg(record)
                                       .arg(heights.ground.address())
                                       .arg(heights.second.address())
                                       .arg_float_bits(0.0f)
                                       .arg_float_bits(0.0f)
                                       .arg_float_bits(0.0f)
                                       .call(velm_object_probe_next_position)
                                       .v0();
    return enclosed != 0 ? heights.second : heights.ground;
}

}  // namespace game::section03
