// The actor's object and record as the entry makes them, and its shadow. The object carries the
// character's body model with a second model (item 550) hung from node 6, its images and its
// animations, and the sprite animation of its normal face; the record starts cleared, with no
// command accepted yet (state -1) and the pause-disabled flag from the game state (the computer
// flag of minigame player 0); the shadow is one model of item 775, its axes turned in the order
// 2, 0, 1.
#include "game/section24/actor_setup.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_items.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section24/actor_record.h"
#include "game/section24/actor_states.h"
#include "game/section24/drawing.h"
#include "game/section24/hud_face.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section24;

namespace actor_setup {

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kImageList = 3;
constexpr std::uint32_t kAssetTable = 0;
constexpr std::int32_t kShadowItem = 775;
constexpr std::uint32_t kHeldModelItem = 550;
constexpr std::uint32_t kBodyPart = 0;
constexpr std::uint32_t kHeldPart = 1;
constexpr std::uint32_t kFacePart = 2;
constexpr std::uint32_t kHoldingNode = 6;
constexpr float kFacingYaw = 180.0f;
constexpr float kShadowScale = 2.0f;

void make_list(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t kind,
               std::uint32_t entries) {
    GuestCall{rdram, ctx}.arg(object).arg(kind).arg(entries).call(velm_s0_8002E5D0);
}
void load_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t kind, std::uint32_t entry,
                std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(object).arg(kind).arg(entry).arg(kAssetTable).arg(item).call(velm_s0_8002E214);
}

}  // namespace actor_setup

void velm_s24_shadow_create(std::uint8_t* rdram, guest_context* ctx) {
    using namespace actor_setup;
    const std::uint32_t at = s0::objects::record(kShadowSlot);
    s0::velm_object_record{GuestMemory{rdram}, at}.state = 1;
    GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(at).arg(kModelList).arg(0u).arg(kAssetTable).arg(kShadowItem).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(at).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(at).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
}

void velm_s24_actor_init(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const std::int32_t player = GuestArgs{rdram, ctx}.s32(0);
    for (std::uint32_t word = kActorRecord; word < kActorRecordEnd; word += 4) {
        mem.set_u32(word, 0);
    }
    const velm_s24_actor actor{mem};
    actor.state = -1;
    actor.pause_disabled = s0::velm_game_state{mem}.minigame_computer_flags(player);
}

// The character's index comes from the game state, which a save can hold any value in: one
// outside the section's tables plays the first character.
void velm_s24_actor_create(std::uint8_t* rdram, guest_context* ctx) {
    using namespace actor_setup;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t slot = args.u32(0);
    const std::int32_t asked = args.s32(1);
    const std::int32_t c = asked >= 0 && asked < kCharacterCount ? asked : 0;
    const std::uint32_t character = static_cast<std::uint32_t>(c);
    const std::uint32_t at = s0::objects::record(slot);
    const s0::velm_object_record object{mem, at};
    object.state = 1;

    make_list(rdram, ctx, at, kModelList, 2);
    make_list(rdram, ctx, at, kImageList, kImageCount);
    make_list(rdram, ctx, at, kAnimationList, kAnimationCount);
    const std::uint32_t base = mem.u32(kBodyItems + 4 * character);
    load_entry(rdram, ctx, at, kModelList, 0, base);
    load_entry(rdram, ctx, at, kModelList, 1, kHeldModelItem);
    for (std::uint32_t i = 0; i < kImageCount; ++i) {
        load_entry(rdram, ctx, at, kImageList, i, base + mem.u16(kImageOffsets + 2 * i));
    }
    for (std::uint32_t i = 0; i < kAnimationCount; ++i) {
        load_entry(rdram, ctx, at, kAnimationList, i, base + mem.u16(kAnimationOffsets + 2 * i));
    }
    const std::uint32_t first_face = mem.u32(kFaceItems + 4 * character);
    for (std::uint32_t i = 0; i < kFaceImageCount; ++i) {
        mem.set_u32(kFaceImages + 4 * i,
                    GuestCall{rdram, ctx}.arg(kAssetTable).arg(first_face + i).call(velm_load_rom_item).v0());
    }

    GuestCall{rdram, ctx}.arg(at).arg(kBodyPart).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(at).arg(kHeldPart).arg(1u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}
        .arg(at)
        .arg(kBodyPart)
        .arg(kHeldPart)
        .arg(kHoldingNode)
        .arg(0u)
        .call(velm_object_part_attach_node);
    GuestCall{rdram, ctx}.arg(at).arg(kFacePart).arg(kNormalFace).call(velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(at).arg(kBodyPart).arg(0u).call(velm_object_part_set_animation);
    GuestCall{rdram, ctx}.arg(0u).call(velm_s24_actor_init);

    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const float start = mem.f32(kActorStart + 4 * axis);
        object.world_position(axis) = start;
        mem.set_f32(game::section03::kViewPoint[axis], start);
    }
    object.rotation_y = kFacingYaw;
    const velm_s24_actor actor{mem};
    actor.character = c;
    actor.shadow_scale = kShadowScale;

    const std::uint32_t pad = slot - 1;
    mem.set_u16(s0::kPadHeld + 2 * pad, 0);
    mem.set_u16(s0::kPadNewlyPressed + 2 * pad, 0);
    mem.set_u8(s0::kPadStickX + pad, 0);
    mem.set_u8(s0::kPadStickY + pad, 0);
}
