#include "played_world.h"

#include "../section03/player_room.h"
#include "game/object_kinds.h"
#include "game/section00/functions.h"
#include "game/section00/model_animation.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/contact_detection.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_routines.h"
#include "game/section03/functions.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/player_state_steps.h"
#include "game/section03/projectile_creators.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/projectile_straight_shots.h"
#include "game/section03/world_globals.h"
#include "game/section_definitions.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "test_support/room_mesh.h"

#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

namespace stage_overlay_test {

void let_objects_grow_and_shrink(GuestMemory mem) { mem.set_f64(game::section03::kGrowStep, 0.125); }

}  // namespace stage_overlay_test

namespace stage_overlay_test::played_world {

std::vector<ResidentResource> further_weapon_resources() {
    std::vector<ResidentResource> held{{557, kShotModelData},  {558, kSparkAnimation}, {559, kShotHitShapes},
                                       {564, kShotModelData},  {565, kSparkAnimation}, {658, kShotModelData},
                                       {659, kSparkAnimation}, {660, kSparkAnimation}, {676, kShotHitShapes},
                                       {668, kShotModelData},  {669, kSparkAnimation}};
    for (std::uint16_t image = 568; image <= 575; ++image) {
        held.push_back({image, kShotModelData});
    }
    for (std::uint16_t image = 664; image <= 667; ++image) {
        held.push_back({image, kShotModelData});
    }
    for (std::uint16_t image = 672; image <= 675; ++image) {
        held.push_back({image, kShotModelData});
    }
    return held;
}

std::uint32_t animation_data(std::uint32_t slot) {
    return slot < kAnimationSlots ? kAnimationData + kAnimationDataSize * slot
                                  : kLongAnimationData + kAnimationDataSize * (slot - kAnimationSlots);
}

std::uint32_t animation_asset(std::uint32_t slot) {
    return slot < kAnimationSlots ? kFirstAnimationAsset + slot : kLongAnimationAssetsFirst + (slot - kAnimationSlots);
}

void plant_resident_asset(const GuestMemory& mem, std::uint32_t record, std::uint16_t item, std::uint32_t data) {
    const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[record];
    asset.data = data;
    asset.id = item;
    asset.references = 1;
}

void plant_hit_shapes(const GuestMemory& mem, std::uint32_t list, std::int16_t height, std::int16_t radius) {
    namespace s3 = game::section03;
    mem.fill(list, 0, s3::velm_hit_shape_list::kSize + s3::velm_hit_sphere::kSize + 2);
    const s3::velm_hit_shape_list header{mem, list};
    header.centre_y = height;
    header.radius = radius;
    const s3::velm_hit_sphere sphere{mem, list + s3::velm_hit_shape_list::kSize};
    sphere.type = s3::velm_hit_sphere::kSphere;
    sphere.y = height;
    sphere.radius = radius;
    sphere.node = s3::velm_hit_sphere::kNoNode;
    mem.set_s16(sphere.address() + s3::velm_hit_sphere::kSize, s3::velm_hit_sphere::kEnd);
}

void plant_animation(const GuestMemory& mem, std::uint32_t data, float length) {
    namespace anim = game::section00::anim_data;
    mem.fill(data, 0, kAnimationDataSize);
    mem.set_u32(data + anim::kNodeTable, kPosesAt);
    mem.set_s16(data + anim::kChannelCount, 1);
    mem.set_u32(data + anim::kChannels, kChannelAt);
    mem.set_u32(data + anim::kCurves, kPosesAt);
    game::section00::velm_anim_channel{mem, data + kChannelAt}.length = length;
}

void plant_one_object_list(const GuestMemory& mem, std::uint32_t list, std::uint16_t kind, std::uint16_t model_item) {
    namespace description = game::section03::object_description;
    const std::uint16_t values[] = {description::kObject,
                                    kind,
                                    description::kModels,
                                    1,
                                    model_item,
                                    description::kAnimations,
                                    1,
                                    kFirstAnimationItem,
                                    description::kObjectEnd,
                                    description::kListEnd};
    for (std::uint32_t i = 0; i < std::size(values); ++i) {
        mem.set_u16(list + 2 * i, values[i]);
    }
}

void plant_world_kinds(const GuestMemory& mem, std::uint16_t model_item) {
    namespace s3 = game::section03;
    for (const game::ObjectKindRoutines& routines : velm_section03_definition().object_kinds) {
        const s3::velm_object_kind kind{mem, s3::object_kind_address(routines.kind)};
        kind.spawn_routine = routines.spawn;
        kind.per_frame_routine = routines.per_frame;
        kind.contact_routine = routines.contact;
    }
    struct PickupList {
        std::uint32_t list;
        std::uint16_t kind;
    };
    for (const PickupList& pickup : {PickupList{s3::kDropListA, 111}, PickupList{s3::kDropListB, 114},
                                     PickupList{s3::kDropListC, 115}, PickupList{s3::kDropListD, 112}}) {
        plant_one_object_list(mem, pickup.list, pickup.kind, model_item);
    }
    struct EffectList {
        std::uint32_t list;
        std::int16_t kind;
        std::uint32_t per_frame_routine;
    };
    for (const EffectList& effect :
         {EffectList{s3::effect_template::kListB, kSwellEffectKind, s3::fn::velm_effect_update_swell},
          EffectList{s3::effect_template::kListC, kSparkEffectKind, s3::fn::velm_effect_update_shrink}}) {
        const s3::velm_object_kind kind{mem, s3::object_kind_address(effect.kind)};
        kind.per_frame_routine = effect.per_frame_routine;
        kind.contact_routine = game::section00::fn::velm_do_nothing;
        plant_one_object_list(mem, effect.list, static_cast<std::uint16_t>(effect.kind), model_item);
    }
    for (const std::uint32_t list : {s3::effect_template::kListA, s3::effect_template::kListD,
                                     s3::effect_template::kListE, s3::effect_template::kListF}) {
        mem.set_u16(list, s3::object_description::kListEnd);
    }
}

void plant_further_weapons(const GuestMemory& mem) {
    namespace s3 = game::section03;
    const std::vector<ResidentResource> held = further_weapon_resources();
    for (std::uint32_t n = 0; n < held.size(); ++n) {
        plant_resident_asset(mem, kFurtherWeaponAssetsFirst + n, held[n].item, held[n].data);
    }
    mem.set_u32(s3::kItemRoutineTable + 4 * kBurstingShotItem, s3::fn::velm_projectile_create_93);
    mem.set_u32(s3::kItemRoutineTable + 4 * kOpeningShotItem, s3::fn::velm_projectile_create_107);
    s3::velm_projectile_kind_table{mem, 93}.routine = s3::fn::velm_projectile_update_93;
    s3::velm_projectile_kind_table{mem, 94}.routine = s3::fn::velm_projectile_update_effect;
    s3::velm_projectile_kind_table{mem, 107}.routine = s3::fn::velm_projectile_update_107;
    s3::velm_projectile_kind_table{mem, 108}.routine = s3::fn::velm_projectile_update_effect;
    mem.set_u8(kSpriteFrames, 0);
    mem.set_u8(kSpriteFrames + 1, 1);
    mem.set_u8(kSpriteFrames + 2, game::section00::kSpriteFramesEnd);
    mem.set_u8(kSpriteFrames + 3, 4);
    mem.set_u8(kSpriteFrames + 4, 4);
    namespace sprites = s3::projectile_sprites;
    for (const std::uint32_t script : {sprites::kSprite94, sprites::kSprite107, sprites::kSprite108}) {
        const game::section00::velm_sprite_anim_script planted{mem, script};
        planted.frames = kSpriteFrames;
        planted.delays = kSpriteFrames + 3;
    }
}

void plant(const GuestMemory& mem, std::uint16_t model_item) {
    namespace s3 = game::section03;
    using test_support::level_floor;
    section03_test::plant_player_records(mem);
    // The player's records as their binding and loading leave them: a routine that places the
    // player anew (an encounter's room change) sets the float object's orders too and selects
    // the player's first hit-shape entry.
    mem.set_u32(s3::velm_player_globals::kFloatObject, s3::kPlayerFloatRecord);
    const game::section00::velm_object_record player{mem, s3::kPlayerRecord};
    mem.set_s16(kPlayerHitShapeList, static_cast<std::int16_t>(kFirstHitShapeAsset));
    player.list(s3::kHitShapeResources) = kPlayerHitShapeList;
    player.list_count(s3::kHitShapeResources) = 1;
    let_objects_grow_and_shrink(mem);
    player.x = kPlayerStartX;
    player.z = kPlayerStartZ;
    mem.set_f32(s3::kViewPointX, kPlayerStartX);
    mem.set_f32(s3::kViewPointZ, kPlayerStartZ);
    // The player stands when a stop of the world lets it go again.
    mem.set_s8(s3::player_tables::kFreeStates, s3::player_state::kStanding);
    for (const std::uint32_t factor :
         {s3::kHeadingVelocityRadians, s3::kPitchVelocityRadians, s3::kHeadingPitchVelocityRadians,
          s3::kProbeAroundRadians, s3::kFlightVelocityRadians, s3::kFlightVerticalRadians, s3::kAnglesVelocityRadians,
          s3::kPitchVerticalRadians, s3::kProbeAheadDistanceRadians}) {
        mem.set_f64(factor, std::numbers::pi / 180.0);
    }
    mem.set_f64(s3::kUnsignedWordLift, 4294967296.0);

    const float h = static_cast<float>(kRoomHalfSize);
    test_support::build_room(
        mem,
        {level_floor(-kRimStart, -kRimStart, kRimStart, kRimStart, 0.0f), level_floor(kRimStart, -h, h, h, kRimHeight),
         level_floor(-h, -h, -kRimStart, h, kRimHeight), level_floor(-kRimStart, kRimStart, kRimStart, h, kRimHeight),
         level_floor(-kRimStart, -h, kRimStart, -kRimStart, kRimHeight)},
        kRoomHalfSize);

    plant_world_kinds(mem, model_item);
    plant_hit_shapes(mem, s3::kDefaultHitShapes, 40, 40);
    for (std::uint32_t k = 0; k < kResidentAnimations; ++k) {
        plant_animation(mem, animation_data(k), animation_length(k));
        plant_resident_asset(mem, animation_asset(k), static_cast<std::uint16_t>(kFirstAnimationItem + k),
                             animation_data(k));
    }

    mem.fill(kShotModelData, 0, 0x100);
    plant_hit_shapes(mem, kShotHitShapes + 4, 0, 20);
    const std::uint32_t spark_animation = kSparkAnimation;
    plant_animation(mem, spark_animation, 12.0f);
    plant_resident_asset(mem, kShotAssetsFirst, kShotModelItem, kShotModelData);
    plant_resident_asset(mem, kShotAssetsFirst + 1, kShotHitShapesItem, kShotHitShapes);
    plant_resident_asset(mem, kShotAssetsFirst + 2, kSparkModelItem, kShotModelData);
    plant_resident_asset(mem, kShotAssetsFirst + 3, kSparkAnimationItem, spark_animation);
    for (std::uint32_t k = 0; k < kHitShapeEntries; ++k) {
        const std::uint32_t data = kHitShapeData + kHitShapeDataSize * k;
        mem.fill(data, 0, 4);
        plant_hit_shapes(mem, data + 4, 40, static_cast<std::int16_t>(40 + 10 * k));
        plant_resident_asset(mem, kFirstHitShapeAsset + k, static_cast<std::uint16_t>(kFirstHitShapeItem + k), data);
    }
    game::section00::velm_game_state{mem}.current_item = kShootingItem;
    mem.set_u32(s3::kItemRoutineTable + 4 * kShootingItem, s3::fn::velm_projectile_create_91);
    s3::velm_projectile_kind_table{mem, 91}.routine = s3::fn::velm_projectile_update_91;
    s3::velm_projectile_kind_table{mem, 92}.routine = s3::fn::velm_projectile_update_effect;
    plant_hit_shapes(mem, kSpinningShotHitShapes + 4, 0, 20);
    plant_resident_asset(mem, kSpinningShotAssetsFirst, kSpinningShotModelItem, kShotModelData);
    plant_resident_asset(mem, kSpinningShotAssetsFirst + 1, kSpinningShotHitShapesItem, kSpinningShotHitShapes);
    mem.set_u32(s3::kItemRoutineTable + 4 * kSpinningShotItem, s3::fn::velm_projectile_create_90);
    s3::velm_projectile_kind_table{mem, 90}.routine = s3::fn::velm_projectile_update_90;
    mem.set_f64(s3::fading_shot_constants::kFadeStep, kSpinningShotFadeStep);
    mem.set_f64(s3::fading_shot_constants::kGrowth, kSpinningShotGrowth);
    plant_further_weapons(mem);
    const std::uint32_t launch =
        s3::kProjectileSpawnPoints +
        s3::kProjectileSpawnPointRowSize *
            static_cast<std::uint32_t>(s3::kSpawnPointRowsPerCharacter * section03_test::kTestCharacter);
    for (std::uint32_t i = 0; i < 3; ++i) {
        mem.set_s16(launch + 2 * i, kLaunchPoint[i]);
    }
    mem.fill(kWideHitShapes, 0, 4);
    plant_hit_shapes(mem, kWideHitShapes + 4, 40, kWideHitShapeRadius);
    plant_resident_asset(mem, kFurtherWeaponAssetsFirst + static_cast<std::uint32_t>(further_weapon_resources().size()),
                         static_cast<std::uint16_t>(kFirstHitShapeItem + kWideHitShape), kWideHitShapes);
}

void build_record_matrices(std::uint8_t* rdram, guest_context* ctx) {
    namespace s3 = game::section03;
    const GuestMemory mem{rdram};
    const auto build = [&](std::int32_t slot) {
        const game::section00::velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != game::section00::velm_object_record::kFree && record.work != 0) {
            record.view_x = record.x - mem.f32(s3::kViewPointX);
            record.view_y = record.y - mem.f32(s3::kViewPointY);
            record.view_z = record.z - mem.f32(s3::kViewPointZ);
            GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
        }
    };
    build(s3::kPlayerSlot);
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        build(slot);
    }
    for (std::int32_t slot = s3::kProjectileSlotsBegin; slot < s3::kProjectileSlotsEnd; ++slot) {
        build(slot);
    }
}

}  // namespace stage_overlay_test::played_world
