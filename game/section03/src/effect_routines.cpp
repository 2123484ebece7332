// The effects' per-frame routines. Each first offers the tick to the native enemy layer under its
// own address; an effect ends by releasing all its resources, which frees its pool slot.
#include "game/section03/effect_routines.h"

#include "game/section00/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/carried_effects.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kReleaseEverything = 0xFFFF;

struct Current {
    velm_object_record record;
    velm_object_work work;
};

Current current(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    return Current{velm_object_record{mem, mem.u32(kCurrentObject)}, velm_object_work{mem, mem.u32(kCurrentWork)}};
}

// The native layer sees the model whose ended flag the game has just read.
bool animation_ended(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const std::uint32_t ended =
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_anim_ended).v0();
    NativeHookSite site{ctx};
    site.a0 = record.part_handle(0);
    site.v0 = ended;
    velm_native_sample_model_animation(rdram, ctx);
    return site.v0 != 0;
}

void release(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    GuestCall{rdram, ctx}.arg(record.address()).arg(kReleaseEverything).call(velm_object_release_resources);
}

void release_when_animation_ended(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    if (animation_ended(rdram, ctx, record)) {
        release(rdram, ctx, record);
    }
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

void velm_effect_update_anim_once(std::uint8_t* rdram, guest_context* ctx) {
    if (enemy_update_handled(rdram, ctx, fn::velm_effect_update_anim_once, velm_effect_update_anim_once)) {
        return;
    }
    const Current c = current(rdram);
    start_animation_once(rdram, ctx, c);
    release_when_animation_ended(rdram, ctx, c.record);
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
    const std::int32_t state = velm_object_record{mem, mem.u32(kPlayerObject)}.state;
    if (state != kPlayerStateShowing262 && state != kPlayerStateShowing262Too) {
        release(rdram, ctx, c.record);
    }
}

void velm_object_update_none(std::uint8_t* rdram, guest_context* ctx) {
    enemy_update_handled(rdram, ctx, fn::velm_object_update_none, velm_object_update_none);
}
