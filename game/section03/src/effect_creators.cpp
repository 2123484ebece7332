// The one-off effects without sound. A creator that finds no room in the pool does nothing more.
#include "game/section03/effect_creators.h"

#include "game/section00/functions.h"
#include "game/section03/carried_effects.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section03;

namespace {

struct Place {
    float x, y, z;
};

Place place_of(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    return Place{args.f12(), args.f14(), args.float_bits(2)};
}

std::uint32_t create(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, Place p) {
    return GuestCall{rdram, ctx}
        .arg(list)
        .arg_float_bits(p.x)
        .arg_float_bits(p.y)
        .arg_float_bits(p.z)
        .arg_float_bits(0.0f)
        .call(velm_object_create_group)
        .v0();
}

void start_sprite(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t script) {
    GuestCall{rdram, ctx}
        .arg(record)
        .arg(effect_template::kSpritePart)
        .arg(script)
        .call(velm_object_part_start_sprite_anim);
}

void reset_spawn_context(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_spawn_context_reset);
}

bool kind_exists(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind) {
    return GuestCall{rdram, ctx}.arg(0u).arg(kind).call(velm_object_find_by_kind).v0() != 0;
}

}  // namespace

void velm_effect_create_c(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, create(rdram, ctx, effect_template::kListC, place_of(rdram, ctx)));
}

// The sound plays even when the pool has no room for the effect.
void velm_effect_spawn_c(std::uint8_t* rdram, guest_context* ctx) {
    const Place p = place_of(rdram, ctx);
    reset_spawn_context(rdram, ctx);
    GuestCall{rdram, ctx}.f12(p.x).f14(p.y).arg_float_bits(p.z).call(velm_effect_create_c);
    GuestCall{rdram, ctx}.arg(effect_template::kSoundC).arg(1).call(velm_sound_play_effect);
}

void velm_effect_create_d(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t record = create(rdram, ctx, effect_template::kListD, place_of(rdram, ctx));
    if (record != 0) {
        start_sprite(rdram, ctx, record, effect_template::kSpriteD);
    }
}

void velm_effect_spawn_d(std::uint8_t* rdram, guest_context* ctx) {
    const Place p = place_of(rdram, ctx);
    reset_spawn_context(rdram, ctx);
    GuestCall{rdram, ctx}.f12(p.x).f14(p.y).arg_float_bits(p.z).call(velm_effect_create_d);
}

void velm_effect_create_e(std::uint8_t* rdram, guest_context* ctx) {
    const float scale = GuestArgs{rdram, ctx}.float_bits(3);
    const std::uint32_t record = create(rdram, ctx, effect_template::kListE, place_of(rdram, ctx));
    if (record == 0) {
        return;
    }
    start_sprite(rdram, ctx, record, effect_template::kSpriteE);
    const velm_object_record effect{GuestMemory{rdram}, record};
    effect.scale_x = scale;
    effect.scale_y = scale;
    effect.scale_z = scale;
}

void velm_effect_spawn_e(std::uint8_t* rdram, guest_context* ctx) {
    const Place p = place_of(rdram, ctx);
    const float scale = GuestArgs{rdram, ctx}.float_bits(3);
    if (kind_exists(rdram, ctx, kCarriedEffectKind261)) {
        return;
    }
    reset_spawn_context(rdram, ctx);
    GuestCall{rdram, ctx}.f12(p.x).f14(p.y).arg_float_bits(p.z).arg_float_bits(scale).call(velm_effect_create_e);
}

void velm_effect_create_f(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, create(rdram, ctx, effect_template::kListF, place_of(rdram, ctx)));
}

void velm_effect_spawn_f(std::uint8_t* rdram, guest_context* ctx) {
    const Place p = place_of(rdram, ctx);
    if (kind_exists(rdram, ctx, kCarriedEffectKind262)) {
        return;
    }
    reset_spawn_context(rdram, ctx);
    GuestCall{rdram, ctx}.f12(p.x).f14(p.y).arg_float_bits(p.z).call(velm_effect_create_f);
}
