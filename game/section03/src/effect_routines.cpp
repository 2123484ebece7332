// The effects' per-frame routines. Each first offers the tick to the native enemy layer under its
// own address; an effect ends by releasing all its resources, which frees its pool slot.
#include "game/section03/effect_routines.h"

#include "game/section00/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/carried_effects.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/world_globals.h"
#include "model_animation_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

struct Current {
    velm_object_record record;
    velm_object_work work;
};

Current current(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    return Current{velm_object_record{mem, mem.u32(kCurrentObject)}, velm_object_work{mem, mem.u32(kCurrentWork)}};
}

void release_when_animation_ended(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    if (animation_ended(rdram, ctx, record)) {
        release(rdram, ctx, record);
    }
}

void set_object_scale(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, float scale) {
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).arg_float_bits(scale).call(velm_object_set_scale);
}

// The native enemy layer sees the value the store after the site writes, and may replace it.
float equation(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site, float value) {
    guest_set_fpr_s(ctx, 0, value);
    velm_native_enemy_equation_hook(rdram, ctx, site);
    return guest_fpr_s(ctx, 0);
}

// On the first call the model starts its first animation.
void start_animation_once(std::uint8_t* rdram, guest_context* ctx, const Current& c) {
    if (c.work.first_call == 0) {
        c.work.first_call = 1;
        GuestCall{rdram, ctx}.arg(c.record.address()).arg(0u).arg(0u).call(velm_object_part_set_animation);
    }
}

bool gate_handled(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, guest_func routine) {
    return velm_native_enemy_update_gate(rdram, ctx, vram, kRomAddress, routine);
}

bool enemy_update_handled(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram, guest_func routine) {
    return velm_native_enemy_update(rdram, ctx, vram, kRomAddress, routine);
}

}  // namespace

void velm_effect_update_until_anim_end(std::uint8_t* rdram, guest_context* ctx) {
    if (gate_handled(rdram, ctx, fn::velm_effect_update_until_anim_end, velm_effect_update_until_anim_end)) {
        return;
    }
    const Current c = current(rdram);
    if (c.work.first_call == 0) {
        c.work.first_call = 1;
    }
    release_when_animation_ended(rdram, ctx, c.record);
}

// The model's scale follows its animation time up to the half-way frame and back down after it.
void velm_effect_update_pulse(std::uint8_t* rdram, guest_context* ctx) {
    if (enemy_update_handled(rdram, ctx, fn::velm_effect_update_pulse, velm_effect_update_pulse)) {
        return;
    }
    using effect_timing::kPulseHalfFrames;
    const Current c = current(rdram);
    float t = GuestCall{rdram, ctx}.arg(c.record.address()).arg(0u).call(velm_object_part_get_anim_time).f0();
    if (t >= kPulseHalfFrames) {
        t = 2.0f * kPulseHalfFrames - t;
    }
    set_object_scale(rdram, ctx, c.record, t / kPulseHalfFrames);
    release_when_animation_ended(rdram, ctx, c.record);
}

// The model's scale is the cosine of the counter's degrees while the record's scale first closes
// on the target effect B gave it, then falls by a share of that target each tick.
void velm_effect_update_swell(std::uint8_t* rdram, guest_context* ctx) {
    if (enemy_update_handled(rdram, ctx, fn::velm_effect_update_swell, velm_effect_update_swell)) {
        return;
    }
    using namespace effect_timing;
    const GuestMemory mem{rdram};
    const Current c = current(rdram);
    const GuestField<std::int16_t> counter = c.work.counter[0];
    if (c.work.first_call == 0) {
        c.work.first_call = 1;
        counter = 0;
    }
    const float stepped =
        GuestCall{rdram, ctx}.f12(static_cast<float>(counter.get())).f14(kSwellStep).call(velm_angle_add_wrap360).f0();
    counter = static_cast<std::int16_t>(guest_trunc_w(stepped));
    const auto radians = static_cast<float>(static_cast<double>(counter.get()) * mem.f64(kSwellRadians));
    set_object_scale(rdram, ctx, c.record, GuestCall{rdram, ctx}.f12(radians).call(velm_cosf).f0());

    const std::int16_t n = counter;
    const float scale = c.record.scale_x;
    const float target = c.work.target_scale;
    // The difference of two singles stays single; only the products with the shares and the sums
    // after them are double.
    if (n < kSwellApproachEnd) {
        const double closed = static_cast<double>(target - scale) * mem.f64(kSwellApproachShare);
        c.record.scale_x =
            equation(rdram, ctx, site::kSwellApproachSite, static_cast<float>(static_cast<double>(scale) + closed));
    } else {
        const double lost = static_cast<double>(target) * mem.f64(kSwellShrinkShare);
        c.record.scale_x =
            equation(rdram, ctx, site::kSwellShrinkSite, static_cast<float>(static_cast<double>(scale) - lost));
    }
    // One register carries the new scale into the other two stores.
    const float z = equation(rdram, ctx, site::kSwellScaleZSite, c.record.scale_x);
    c.record.scale_z = z;
    c.record.scale_y = equation(rdram, ctx, site::kSwellScaleYSite, z);
    if (n >= kSwellFlashEnd) {
        c.work.hit_flash = 0;
    }
    if (n >= kSwellEnd) {
        release(rdram, ctx, c.record);
    }
}

void velm_effect_update_anim_once(std::uint8_t* rdram, guest_context* ctx) {
    if (enemy_update_handled(rdram, ctx, fn::velm_effect_update_anim_once, velm_effect_update_anim_once)) {
        return;
    }
    const Current c = current(rdram);
    start_animation_once(rdram, ctx, c);
    release_when_animation_ended(rdram, ctx, c.record);
}

// The record starts at half size and its model shrinks from full size to nothing in even steps.
void velm_effect_update_shrink(std::uint8_t* rdram, guest_context* ctx) {
    if (gate_handled(rdram, ctx, fn::velm_effect_update_shrink, velm_effect_update_shrink)) {
        return;
    }
    using namespace effect_timing;
    const Current c = current(rdram);
    const GuestField<std::int16_t> counter = c.work.counter[0];
    if (c.work.first_call == 0) {
        c.work.first_call = 1;
        counter = 0;
        c.record.scale_x = kShrinkRecordScale;
        c.record.scale_y = kShrinkRecordScale;
        c.record.scale_z = kShrinkRecordScale;
    }
    const std::int16_t n = counter;
    if (n < kShrinkTicks) {
        const float left = static_cast<float>(kShrinkTicks - n) / static_cast<float>(kShrinkTicks);
        set_object_scale(rdram, ctx, c.record, equation(rdram, ctx, site::kShrinkPartScaleSite, left));
    } else if (n == kShrinkTicks) {
        release(rdram, ctx, c.record);
        return;
    }
    counter = static_cast<std::int16_t>(n + 1);
}

void velm_effect_update_follow_player(std::uint8_t* rdram, guest_context* ctx) {
    if (gate_handled(rdram, ctx, fn::velm_effect_update_follow_player, velm_effect_update_follow_player)) {
        return;
    }
    const GuestMemory mem{rdram};
    const Current c = current(rdram);
    start_animation_once(rdram, ctx, c);
    c.record.x = mem.f32(kPlayerCopyX);
    c.record.y = mem.f32(kPlayerCopyY);
    c.record.z = mem.f32(kPlayerCopyZ);
    release_when_animation_ended(rdram, ctx, c.record);
}

void velm_effect_update_while_player_state_46(std::uint8_t* rdram, guest_context* ctx) {
    if (gate_handled(rdram, ctx, fn::velm_effect_update_while_player_state_46,
                     velm_effect_update_while_player_state_46)) {
        return;
    }
    const GuestMemory mem{rdram};
    const Current c = current(rdram);
    start_animation_once(rdram, ctx, c);
    const std::int32_t state = player_record(mem).state;
    if (state != kPlayerStateShowing262 && state != kPlayerStateShowing262Too) {
        release(rdram, ctx, c.record);
    }
}

void velm_object_update_none(std::uint8_t* rdram, guest_context* ctx) {
    enemy_update_handled(rdram, ctx, fn::velm_object_update_none, velm_object_update_none);
}
