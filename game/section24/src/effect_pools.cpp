// The impact and hit effects: one design over two pools. The entry creates each pool's ten objects
// hidden and paused; a start takes the first free one (a full pool drops the effect), shows it at
// the source's place and runs its animation from time 0; a step plays it 3.0 frames a tick and
// hides and pauses it again in the tick it ends. Its object is never released.
#include "game/section24/effect_pools.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section23/model_draw.h"
#include "game/section23/recorded_objects.h"
#include "recorded.h"
#include "runtime/guest_call.h"

#include <bit>

namespace s0 = game::section00;
namespace mips = formats::mips;
using namespace game::section24;

namespace effect_pools {

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kAssetTable = 0;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;
constexpr float kAnimationStep = 3.0f;

void create(std::uint8_t* rdram, guest_context* ctx, const EffectPool& pool) {
    GuestMemory mem{rdram};
    for (std::uint32_t slot = pool.first; slot < pool.first + kEffectPoolSize; ++slot) {
        const std::uint32_t at = s0::objects::record(slot);
        const s0::velm_object_record effect{mem, at};
        effect.state = 1;
        mem.set_s32(effect_flag(pool, slot), 0);
        GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
        GuestCall{rdram, ctx}.arg(at).arg(kAnimationList).arg(1u).call(velm_s0_8002E5D0);
        GuestCall{rdram, ctx}
            .arg(at)
            .arg(kModelList)
            .arg(0u)
            .arg(kAssetTable)
            .arg(pool.model_item)
            .call(velm_s0_8002E214);
        GuestCall{rdram, ctx}
            .arg(at)
            .arg(kAnimationList)
            .arg(0u)
            .arg(kAssetTable)
            .arg(pool.animation_item)
            .call(velm_s0_8002E214);
        GuestCall{rdram, ctx}.arg(at).arg(kModelPart).arg(0u).call(velm_object_part_create_model);
        GuestCall{rdram, ctx}.arg(at).arg(kModelPart).arg(0u).call(velm_object_part_set_animation);
        GuestCall{rdram, ctx}.arg(at).arg(kModelPart).arg(kOn).call(velm_object_part_set_hidden);
        GuestCall{rdram, ctx}.arg(at).arg(kModelPart).arg(kOn).call(velm_object_part_set_anim_paused);
        effect.x = 0.0f;
        effect.y = 0.0f;
        effect.z = 0.0f;
    }
}

// The frame, the flag search falling through to the return when the pool is full, the found
// effect's start after it.
constexpr std::int32_t kStartFrame = 32;
constexpr SavedRegister kStartSaved[] = {{reg::ra, 28}, {reg::s1, 24}, {reg::s0, 20}};
constexpr std::uint32_t kFind = 0x20;
constexpr std::uint32_t kFound = 0x50;

void start(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, const EffectPool& pool) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    open_frame(r, kStartFrame, kStartSaved);
    const Gpr source_slot = r.let(reg::s1, moved(r.gpr(reg::a0)));
    Gpr flag = r.li(reg::v1, static_cast<std::int32_t>(effect_flag(pool, pool.first)));
    Gpr k = r.let(reg::s0, moved(r.gpr(0)));
    while (true) {
        r.at(kFind);
        const Gpr running = r.lw(reg::t7, 0, flag);
        if (r.branch(running.u32() == 0, kFound, [&] { r.li(reg::t8, 1); })) {
            break;
        }
        k = k + 1;
        const bool more = k.u32() < kEffectPoolSize;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, 10
        if (!r.branch(more, kFind, [&] { flag = flag + 4; })) {
            close_frame(r, kStartFrame, kStartSaved);  // a full pool: the effect is dropped
            block(r, routine, kFound);
            return;
        }
    }
    r.sw(r.gpr(reg::t8), 0, flag);
    const Gpr slot = r.let(reg::t9, k + static_cast<std::int32_t>(pool.first));
    const Gpr effect = game::section23::object_of(r, slot, reg::s0);
    on_part0(r, effect, s0::fn::velm_object_part_set_anim_time, 0);  // time 0.0
    on_part0(r, effect, s0::fn::velm_object_part_set_hidden, kOff);
    on_part0(r, effect, s0::fn::velm_object_part_set_anim_paused, kOff);
    const Gpr source = game::section23::object_of(r, source_slot, reg::s1);
    r.swc1(r.lwc1(4, kXOffset, source), kXOffset, effect);
    r.swc1(r.lwc1(6, kYOffset, source), kYOffset, effect);
    r.swc1(r.lwc1(8, kZOffset, source), kZOffset, effect);
    close_frame(r, kStartFrame, kStartSaved);
}

constexpr std::int32_t kStepFrame = 32;
constexpr SavedRegister kStepSaved[] = {{reg::ra, 28}, {reg::s1, 24}, {reg::s0, 20}};
constexpr std::uint32_t kStepReturn = 0xA4;

// The effect in s0 and its flag's address in s1, computed once before the part calls.
void step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, const EffectPool& pool) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    open_frame(r, kStepFrame, kStepSaved);
    const Gpr slot = r.gpr(reg::a0);
    const Gpr effect = game::section23::object_of(r, slot, reg::s0);
    const Gpr state = r.lw(reg::t1, kStateOffset, effect);
    Gpr offset = r.gpr(reg::t0);
    bool go_on = !r.branch(state.u32() == 0, kStepReturn, [&] { offset = slot << 2; });
    const Gpr flag = r.gpr(reg::s1);
    if (go_on) {
        r.let(reg::s1, r.lui(reg::s1, mips::high(pool.flag_base)) + offset);
        const Gpr running = r.lw(reg::t2, mips::low(pool.flag_base), flag);
        go_on = !r.branch(running.u32() == 0, kStepReturn, [&] { r.let(reg::a0, moved(effect)); });
    }
    if (go_on) {
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_advance_anim, get_function(s0::fn::velm_object_part_advance_anim),
               CallFlag::dropped, [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
        r.let(reg::a0, moved(effect));
        const bool ended = game::section23::part0_animation_ended(r, effect);
        if (!r.branch(!ended, kStepReturn)) {
            r.sw(r.gpr(0), mips::low(pool.flag_base), flag);
            on_part0(r, effect, s0::fn::velm_object_part_set_anim_time, 0);
            on_part0(r, effect, s0::fn::velm_object_part_set_hidden, kOn);
            on_part0(r, effect, s0::fn::velm_object_part_set_anim_paused, kOn);
            block(r, routine, kStepReturn);
        }
    }
    r.at(kStepReturn);
    close_frame(r, kStepFrame, kStepSaved);
}

// A running effect, drawn within the (scaled) draw distance of the view point.
void draw(std::uint8_t* rdram, guest_context* ctx, const EffectPool& pool) {
    constexpr std::uint32_t kDrawMode = 2;
    const GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t effect = s0::objects::record(slot);
    if (s0::velm_object_record{mem, effect}.state == 0 || mem.s32(effect_flag(pool, slot)) == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(kDrawMode).call(velm_set_draw_mode);
    if (game::section23::place_within_draw_distance(mem, effect)) {
        game::section23::draw_model_part(rdram, ctx, effect, true);
    }
}

}  // namespace effect_pools

void velm_s24_create_impact_effects(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::create(rdram, ctx, kImpactEffects);
}

void velm_s24_start_impact_effect(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::start(rdram, ctx, fn::velm_s24_start_impact_effect, kImpactEffects);
}

void velm_s24_impact_effect_step(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::step(rdram, ctx, fn::velm_s24_impact_effect_step, kImpactEffects);
}

void velm_s24_create_hit_effects(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::create(rdram, ctx, kHitEffects);
}

void velm_s24_start_hit_effect(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::start(rdram, ctx, fn::velm_s24_start_hit_effect, kHitEffects);
}

void velm_s24_hit_effect_step(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::step(rdram, ctx, fn::velm_s24_hit_effect_step, kHitEffects);
}

void velm_s24_draw_impact_effect(std::uint8_t* rdram, guest_context* ctx) {
    effect_pools::draw(rdram, ctx, kImpactEffects);
}

void velm_s24_draw_hit_effect(std::uint8_t* rdram, guest_context* ctx) { effect_pools::draw(rdram, ctx, kHitEffects); }
