// The one-off effects. A creator that finds no room in the pool does nothing more; one called
// directly keeps the spawn context as it finds it, which the death effect and the drops rely on.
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

void start_first_animation(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).arg(0u).arg(0u).call(velm_object_part_set_animation);
}

void scale_record(std::uint8_t* rdram, std::uint32_t record, float scale) {
    const velm_object_record effect{GuestMemory{rdram}, record};
    effect.scale_x = scale;
    effect.scale_y = scale;
    effect.scale_z = scale;
}

// The sound goes to the effect's sound slot 0; `repeat` lets it play while it already plays.
void play_sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::int32_t sound,
                std::uint32_t repeat) {
    GuestCall{rdram, ctx}.arg(record).arg(0u).arg(sound).arg(repeat).call(velm_object_play_sound);
}

// What effects A and B share after their own scale: the optional sound, once.
void play_optional_sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::int32_t sound) {
    if (sound != 0) {
        play_sound(rdram, ctx, record, sound, 0);
    }
}

struct Scaled {
    Place at;
    float scale;
    std::int32_t sound;
};

Scaled scaled_of(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    return Scaled{place_of(rdram, ctx), args.float_bits(3), args.s32(4)};
}

void call_scaled(std::uint8_t* rdram, guest_context* ctx, guest_func creator, const Scaled& s) {
    GuestCall{rdram, ctx}.f12(s.at.x).f14(s.at.y).arg_float_bits(s.at.z).arg_float_bits(s.scale).arg(s.sound).call(
        creator);
}

void reset_spawn_context(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_spawn_context_reset);
}

bool kind_exists(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind) {
    return GuestCall{rdram, ctx}.arg(0u).arg(kind).call(velm_object_find_by_kind).v0() != 0;
}

}  // namespace

void velm_s3_801E50C0(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t type = args.s32(0);
    const Place at{args.float_bits(1), args.float_bits(2), args.float_bits(3)};
    const float scale = args.float_bits(4);
    // Destroyed objects name types 1 to 8 only; any other makes nothing rather than read past the table.
    if (type < 1 || type > death_effect::kTypes) {
        return;
    }
    const DeathEffect& effect = death_effect::kTable[type - 1];
    const std::uint32_t record = create(rdram, ctx, effect.list, at);
    if (record == 0) {
        return;
    }
    play_sound(rdram, ctx, record, effect.sound, 1);
    if (effect.sprite != 0) {
        start_sprite(rdram, ctx, record, effect.sprite);
    }
    start_first_animation(rdram, ctx, record);
    scale_record(rdram, record, scale);
    if (type != death_effect::kTwoModelType) {
        return;
    }
    GuestCall{rdram, ctx}.arg(record).arg(1u).arg(1u).call(velm_object_part_create_model);
    for (std::uint32_t node = death_effect::kFirstFollowingNode; node <= death_effect::kLastFollowingNode; ++node) {
        GuestCall{rdram, ctx}.arg(record).arg(0u).arg(1u).arg(node).arg(0u).call(velm_object_part_attach_node);
    }
    GuestCall{rdram, ctx}
        .arg(record)
        .arg(0u)
        .arg(death_effect::kFlaggedNode)
        .arg(1u)
        .call(velm_object_part_set_node_flag);
}

void velm_effect_create(std::uint8_t* rdram, guest_context* ctx) {
    const Scaled s = scaled_of(rdram, ctx);
    const std::uint32_t record = create(rdram, ctx, effect_template::kListA, s.at);
    if (record == 0) {
        return;
    }
    start_sprite(rdram, ctx, record, effect_template::kSpriteA);
    start_first_animation(rdram, ctx, record);
    scale_record(rdram, record, s.scale);
    play_optional_sound(rdram, ctx, record, s.sound);
}

void velm_effect_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const Scaled s = scaled_of(rdram, ctx);
    reset_spawn_context(rdram, ctx);
    call_scaled(rdram, ctx, velm_effect_create, s);
}

// The record's scale is the argument times the template's factor; the work block keeps the
// argument itself as the scale the effect's swell approaches.
void velm_effect_create_b(std::uint8_t* rdram, guest_context* ctx) {
    const Scaled s = scaled_of(rdram, ctx);
    const std::uint32_t record = create(rdram, ctx, effect_template::kListB, s.at);
    if (record == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    start_sprite(rdram, ctx, record, effect_template::kSpriteB);
    start_first_animation(rdram, ctx, record);
    scale_record(rdram, record,
                 static_cast<float>(static_cast<double>(s.scale) * mem.f64(effect_template::kScaleFactorB)));
    velm_object_work{mem, velm_object_record{mem, record}.work}.target_scale = s.scale;
    play_optional_sound(rdram, ctx, record, s.sound);
}

void velm_effect_spawn_b(std::uint8_t* rdram, guest_context* ctx) {
    const Scaled s = scaled_of(rdram, ctx);
    reset_spawn_context(rdram, ctx);
    call_scaled(rdram, ctx, velm_effect_create_b, s);
}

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
    scale_record(rdram, record, scale);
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
