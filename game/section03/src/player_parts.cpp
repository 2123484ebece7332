// The player's parts, animation, sound and health. The item models hang from nodes of the main
// model that depend on the character (the parameter record's node bytes).
#include "game/section03/player_parts.h"

#include "game/section00/functions.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/player_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/cheats.h"

#include <cstdint>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;

namespace {

constexpr std::uint8_t kPartKindMask = 0x7F;
constexpr std::uint32_t kFirstItemPart = 1;
constexpr std::uint32_t kSecondItemPart = 2;
constexpr std::uint32_t kFirstHandNode = 0;
constexpr std::uint32_t kSecondHandNode = 1;
constexpr std::uint32_t kFirstHideableNode = 2;
constexpr std::uint32_t kSecondHideableNode = 3;
constexpr std::int32_t kCharacterWithOwnHeldSprite = 5;
constexpr std::uint32_t kVoiceSoundSlot = 0;
constexpr std::int16_t kReducedHeadHeight = 77;
constexpr std::int16_t kNormalHeadHeight = 129;
constexpr float kReducedScale = 0.6f;
constexpr float kNormalScale = 1.0f;

bool holds_heap_model(const velm_object_record& record, std::uint32_t part) {
    return (record.part_kind(part) & kPartKindMask) == game::section00::kPartModel;
}

void detach_from_main(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t node) {
    GuestCall{rdram, ctx}.arg(record).arg(kPlayerPartMain).arg(node).call(velm_object_part_detach_node);
}

void release_part(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t part) {
    GuestCall{rdram, ctx}.arg(record).arg(part).call(velm_s0_8002E990);
}

void set_node_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t node,
                   std::uint32_t hidden) {
    GuestCall{rdram, ctx}.arg(record).arg(kPlayerPartMain).arg(node).arg(hidden).call(velm_object_part_set_node_flag);
}

// An item model in its part slot, hung from a hand node of the main model; the resource slot of
// kind 1 is the part's own number.
void remove_item_model(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, std::uint32_t part,
                       std::uint8_t hand_node) {
    if (!holds_heap_model(record, part)) {
        return;
    }
    detach_from_main(rdram, ctx, record.address(), hand_node);
    release_part(rdram, ctx, record.address(), part);
    GuestCall{rdram, ctx}.arg(record.address()).arg(game::section00::kListModels).arg(part).call(velm_s0_8002E2D0);
}

void add_item_model(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t part,
                    std::int16_t model, std::uint8_t hand_node, std::uint8_t hideable_node, bool hide) {
    if (model == 0) {
        return;
    }
    GuestCall{rdram, ctx}
        .arg(record)
        .arg(game::section00::kListModels)
        .arg(part)
        .arg(0)
        .arg(model)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(record).arg(part).arg(part).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}
        .arg(record)
        .arg(kPlayerPartMain)
        .arg(part)
        .arg(hand_node)
        .arg(0)
        .call(velm_object_part_attach_node);
    if (hide) {
        set_node_flag(rdram, ctx, record, hideable_node, 1);
    }
}

}  // namespace

void velm_player_model_apply_parts(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record record{mem, args.u32(0)};
    const velm_player_item_parts parts{mem, args.s32(1)};
    const velm_player_params params = player_params(mem);
    remove_item_model(rdram, ctx, record, kFirstItemPart, params.node(kFirstHandNode));
    remove_item_model(rdram, ctx, record, kSecondItemPart, params.node(kSecondHandNode));
    set_node_flag(rdram, ctx, record.address(), params.node(kFirstHideableNode), 0);
    set_node_flag(rdram, ctx, record.address(), params.node(kSecondHideableNode), 0);
    const bool hide = parts.hide != 0;
    add_item_model(rdram, ctx, record.address(), kFirstItemPart, parts.first_model, params.node(kFirstHandNode),
                   params.node(kFirstHideableNode), hide);
    add_item_model(rdram, ctx, record.address(), kSecondItemPart, parts.second_model, params.node(kSecondHandNode),
                   params.node(kSecondHideableNode), hide);
}

void velm_player_held_model_attach(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    const velm_player_params params = player_params(mem);
    if (holds_heap_model(player, kFirstItemPart)) {
        detach_from_main(rdram, ctx, player.address(), params.node(kFirstHandNode));
    }
    if (holds_heap_model(player, kSecondItemPart)) {
        detach_from_main(rdram, ctx, player.address(), params.node(kSecondHandNode));
    }
    GuestCall{rdram, ctx}
        .arg(player.address())
        .arg(kPlayerPartHeldItem)
        .arg(kPlayerPartHeldItem)
        .call(velm_object_part_create_model);
    GuestCall{rdram, ctx}
        .arg(player.address())
        .arg(kPlayerPartMain)
        .arg(kPlayerPartHeldItem)
        .arg(params.node(kFirstHandNode))
        .arg(0)
        .call(velm_object_part_attach_node);
    const bool own_sprite = game::section00::velm_game_state{mem}.current_character == kCharacterWithOwnHeldSprite;
    GuestCall{rdram, ctx}
        .arg(player.address())
        .arg(kPlayerPartSecondSprite)
        .arg(own_sprite ? kHeldSpriteScriptCharacter5 : kHeldSpriteScript)
        .call(velm_object_part_start_sprite_anim);
}

void velm_player_held_model_remove(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    if (!holds_heap_model(player, kPlayerPartHeldItem)) {
        return;
    }
    detach_from_main(rdram, ctx, player.address(), player_params(mem).node(kFirstHandNode));
    release_part(rdram, ctx, player.address(), kPlayerPartHeldItem);
    release_part(rdram, ctx, player.address(), kPlayerPartSecondSprite);
}

void velm_player_set_animation(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t animation = GuestArgs{rdram, ctx}.s32(0);
    GuestCall{rdram, ctx}
        .arg(mem.u32(player_globals::kObject))
        .arg(kPlayerPartMain)
        .arg(animation)
        .call(velm_object_part_set_animation);
    player_params(mem).animation = animation;
    player_work(mem).launch_latch = 0;
}

void velm_player_start_effect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t script = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}
        .arg(mem.u32(player_globals::kObject))
        .arg(kPlayerPartEffect)
        .arg(kPlayerEffectScripts + kPlayerEffectScriptSize * script)
        .call(velm_object_part_start_sprite_anim);
}

void velm_player_play_voice(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t voice = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t c = game::section00::velm_game_state{mem}.current_character;
    const std::int16_t id = mem.s16(kPlayerVoiceTable + 2 * (kPlayerVoicesPerCharacter * c + voice));
    GuestCall{rdram, ctx}
        .arg(mem.u32(player_globals::kObject))
        .arg(kVoiceSoundSlot)
        .arg(id)
        .arg(1)
        .call(velm_object_play_sound);
}

void velm_player_params_set_byte1(std::uint8_t* rdram, guest_context* ctx) {
    player_params(GuestMemory{rdram}).input_lock = static_cast<std::uint8_t>(GuestArgs{rdram, ctx}.u32(0));
}

void velm_player_set_update_stop(std::uint8_t* rdram, guest_context* ctx) {
    player_params(GuestMemory{rdram}).update_stop = static_cast<std::uint8_t>(GuestArgs{rdram, ctx}.u32(0));
}

void velm_player_contact_clear_flash(std::uint8_t* rdram, guest_context*) {
    player_work(GuestMemory{rdram}).hit_state = velm_player_work_block::kHitsOff;
}

void velm_player_params_set_reduced(std::uint8_t* rdram, guest_context* ctx) {
    const velm_player_params params = player_params(GuestMemory{rdram});
    params.reduced = GuestArgs{rdram, ctx}.u32(0) != 0 ? 1 : 0;
    const bool reduced = params.reduced != 0;
    params.head_height = reduced ? kReducedHeadHeight : kNormalHeadHeight;
    params.foot_offset = 0;
    params.scale = reduced ? kReducedScale : kNormalScale;
}

void velm_player_set_reduced_mode(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(GuestArgs{rdram, ctx}.u32(0)).call(velm_player_params_set_reduced);
}

void velm_player_health_add(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (game::section00::velm_game_state{mem}.health_lock != 0) {
        return;
    }
    const std::uint32_t pair = mem.u32(player_globals::kPartyPair);
    const std::uint32_t health = game::section00::velm_party_pair{mem, pair}.health.address();
    const std::uint32_t change = GuestArgs{rdram, ctx}.u32(0);
    std::uint32_t value = mem.u8(health) + change;
    {
        // The health cheat may answer the character's maximum in place of the change, when the
        // party pair in v1 is the current character's.
        NativeHookSite site{ctx};
        site.v0 = value;
        site.v1 = pair;
        velm_native_cheat_health_result(rdram, ctx);
        value = site.v0;
    }
    mem.set_u8(health, static_cast<std::uint8_t>(value));
    const std::int8_t stored = mem.s8(health);
    const std::int8_t maximum = player_character(mem).maximum_health;
    if (stored <= 0) {
        mem.set_s8(health, 0);
    } else if (stored >= maximum) {
        mem.set_s8(health, maximum);
    }
}

void velm_party_count_alive(std::uint8_t* rdram, guest_context* ctx) {
    const game::section00::velm_game_state state{GuestMemory{rdram}};
    std::uint32_t alive = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(game::section00::kCharacters); ++i) {
        if (state.joined(i) != 0 && state.health(i) != 0) {
            ++alive;
        }
    }
    guest_return(ctx, alive);
}
