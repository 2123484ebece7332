#pragma once
// The world of a played stage run as the game's set-up leaves it, with nothing of the object
// library stood in: a room whose flat floor spans the stage inside a raised rim the walkers meet,
// the world module's kinds and pickup lists, the collision, trig and degree constants the library
// reads, the default hit shapes of objects
// and those of the player's shot, and resident animations that the object update advances, so a
// part's animation ends when its time runs out. A tick runs as the world's main update runs it in
// play, the player's own update left to the scripted player, and then builds each record's matrix
// as the frame's draw passes do, which the next tick's contact pass reads.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <vector>

namespace stage_overlay_test {

// The world module's step by which its objects grow in and shrink out, as its data holds it: an
// object made after the first spawn pass grows in over eight ticks before it can be touched or
// hit, and one the player has left shrinks out over as many and is released, so that its spawn
// point makes it again when the player returns.
void let_objects_grow_and_shrink(GuestMemory mem);
// The ticks of a shrink-out at that step.
inline constexpr int kShrinkOutTicks = 8;

namespace played_world {

// The floor lies at height 0; the rim, 400 high, runs round the room from 3600 units out to the
// mesh's edge, 4000 out, so a flier that crosses it still has ground below.
inline constexpr float kRimStart = 3600.0f;
inline constexpr float kRimHeight = 400.0f;
inline constexpr std::int32_t kRoomHalfSize = 4000;

// The player starts off the spawn points' row, beyond the distances at which the kinds wake up
// and within the spawner's reach of the whole row.
inline constexpr float kPlayerStartX = -450.0f;
inline constexpr float kPlayerStartZ = -450.0f;

// Animation items 900 + k are the resident animations every kind's slot k names; each is one
// channel long. The first six, which the player's part holds too, last 40 + 5 k ticks (long enough
// for the attack frames the walkers wait for); the long ones after them last 100 + 50 (k - 6)
// ticks, 100 to 700, for the doors, mechanisms and long attacks whose frames lie past 65 (enough
// of them for a kind that plays thirteen).
inline constexpr std::uint16_t kFirstAnimationItem = 900;
inline constexpr std::uint32_t kAnimationSlots = 6;
inline constexpr std::uint32_t kLongAnimationSlots = 13;
inline constexpr std::uint32_t kResidentAnimations = kAnimationSlots + kLongAnimationSlots;
inline constexpr std::uint32_t kFirstAnimationAsset = 6;
inline constexpr std::uint32_t kAnimationData = 0x80471000;
inline constexpr std::uint32_t kAnimationDataSize = 0x80;
// Within an animation's data: its one channel, then the node poses (all zero).
inline constexpr std::uint32_t kChannelAt = 0x30;
inline constexpr std::uint32_t kPosesAt = 0x50;

// The player's straight shot (kind 91) and the spark it leaves (kind 92): their models, the
// shot's hit shapes and the spark's animation, resident.
inline constexpr std::uint32_t kShotAssetsFirst = kFirstAnimationAsset + kAnimationSlots;
inline constexpr std::uint32_t kShotModelData = 0x80473000;
inline constexpr std::uint32_t kShotHitShapes = 0x80473100;
inline constexpr std::uint16_t kShotModelItem = 551;
inline constexpr std::uint16_t kShotHitShapesItem = 552;
inline constexpr std::uint16_t kSparkModelItem = 553;
inline constexpr std::uint16_t kSparkAnimationItem = 554;

// The player's current item fires the straight shot: its word in the item routine table names
// the shot's creator, and the projectile kind table names the shot's and the spark's routines.
inline constexpr std::int32_t kShootingItem = 1;

// Hit-shape items 920 + k are the resident hit shapes that entry k of a kind's hit-shape list names
// (the entry a kind picks through work +0x22 as its mouth opens and bites): one sphere 40 above
// the feet, 40 + 10 k wide.
inline constexpr std::uint16_t kFirstHitShapeItem = 920;
inline constexpr std::uint32_t kHitShapeEntries = 3;
inline constexpr std::uint32_t kFirstHitShapeAsset = kShotAssetsFirst + 4;
inline constexpr std::uint32_t kHitShapeData = 0x80473200;
inline constexpr std::uint32_t kHitShapeDataSize = 0x40;

// The party's second weapon, the spinning shot (kind 90), which gives its contacts their own type:
// its model and hit shapes, resident, after the hit-shape items. It flies 20 ticks, then fades a
// tenth a tick while its size closes a tenth of the way to unit size.
inline constexpr std::int32_t kSpinningShotItem = 2;
inline constexpr std::uint32_t kSpinningShotAssetsFirst = kFirstHitShapeAsset + kHitShapeEntries;
inline constexpr std::uint32_t kSpinningShotHitShapes = kHitShapeData + kHitShapeDataSize * kHitShapeEntries;
inline constexpr std::uint16_t kSpinningShotModelItem = 547;
inline constexpr std::uint16_t kSpinningShotHitShapesItem = 548;
inline constexpr double kSpinningShotFadeStep = 0.1;
inline constexpr double kSpinningShotGrowth = 0.1;

// The party's two further weapons, each giving its contacts a type no other weapon gives: the
// bursting shot (kind 93, contact type 8), which leaves its burst (kind 94) where it strikes, and
// the opening shot (kind 107, contact type 15), which holds its opening animation, then speeds up,
// and leaves its headed burst (kind 108). The player's charge is never full in a played run, so
// their creators take the plain resources, which the world holds resident after the long
// animations: the models and sprite images on the shot's model data, the hit shapes on the shot's,
// and the animations on the spark's, 12 ticks long (the opening one held on its last frame).
inline constexpr std::int32_t kBurstingShotItem = 3;
inline constexpr std::int32_t kOpeningShotItem = 4;
struct ResidentResource {
    std::uint16_t item;
    std::uint32_t data;
};

// The test character's first launch point: 50 above the feet, 30 ahead.
inline constexpr std::int16_t kLaunchPoint[3] = {0, 50, 30};

// The long animations' data and asset records come after everything else the world plants, so
// that the short ones keep where they were.
inline constexpr std::uint32_t kLongAnimationData = kAnimationData + kAnimationDataSize * (kAnimationSlots + 1);
inline constexpr std::uint32_t kLongAnimationAssetsFirst = kSpinningShotAssetsFirst + 2;
static_assert(kLongAnimationData + kAnimationDataSize * kLongAnimationSlots <= kShotModelData);
static_assert(kFirstAnimationItem + kResidentAnimations <= kFirstHitShapeItem);

// The frames and delays of the further weapons' sprite scripts, after the spinning shot's hit shapes.
inline constexpr std::uint32_t kSpriteFrames = kSpinningShotHitShapes + kHitShapeDataSize;
// The player's hit-shape list as its resources bring it in, after those five bytes: entry 0 names
// the first resident hit shape (the default list's sphere), which the player's parameters select
// when they place it.
inline constexpr std::uint32_t kPlayerHitShapeList = kSpriteFrames + 8;
inline constexpr std::uint32_t kSparkAnimation = kAnimationData + kAnimationDataSize * kAnimationSlots;
inline constexpr std::uint32_t kFurtherWeaponAssetsFirst = kLongAnimationAssetsFirst + kLongAnimationSlots;

// The wide hit shape, item 920 + kHitShapeEntries, resident after the further weapons: one sphere
// 40 above the feet, 120 wide, for a body that wraps the creature it rides with (the body a
// creature hands its looks to, a part that grows over it). A shot coming at the two meets the wide
// sphere ticks before the creature's own, so it strikes the body although the creature lies lower
// in the pool. A list names it with `first_hit_shape` kWideHitShape.
inline constexpr std::uint16_t kWideHitShape = kHitShapeEntries;
inline constexpr std::int16_t kWideHitShapeRadius = 120;
inline constexpr std::uint32_t kWideHitShapes = kSpriteFrames + 0x10;

// The plain resources of the bursting and opening shots and of their bursts, as their creators
// name them: models, animations, sprite images, hit shapes.
std::vector<ResidentResource> further_weapon_resources();

constexpr float animation_length(std::uint32_t slot) {
    return slot < kAnimationSlots ? 40.0f + 5.0f * static_cast<float>(slot)
                                  : 100.0f + 50.0f * static_cast<float>(slot - kAnimationSlots);
}
std::uint32_t animation_data(std::uint32_t slot);
std::uint32_t animation_asset(std::uint32_t slot);

void plant_resident_asset(const GuestMemory& mem, std::uint32_t record, std::uint16_t item, std::uint32_t data);

// One hit-shape list: a bounding sphere and one sphere entry, both centred `height` above the
// position, then the list's end.
void plant_hit_shapes(const GuestMemory& mem, std::uint32_t list, std::int16_t height, std::int16_t radius);

void plant_animation(const GuestMemory& mem, std::uint32_t data, float length);

// The world's effects that played runs make, each the one object of its list: the swell a landed
// piece leaves (velm_effect_create_b's list; kind 258, which the natives know by its swell) and the
// spark of a shot at an object it does not harm (velm_effect_create_c's; the shrinking kind 260,
// a fixture choice: the game's data names the kinds). The other effects' lists make nothing.
inline constexpr std::int16_t kSwellEffectKind = 258;
inline constexpr std::int16_t kSparkEffectKind = 260;

// One object of `kind` with the model `model_item` and one animation, the whole of the list at
// `list`.
void plant_one_object_list(const GuestMemory& mem, std::uint32_t list, std::uint16_t kind, std::uint16_t model_item);

// The world module's kinds as its kind table holds them, and its pickup lists (the drops of a
// destroyed object and the items a kind carries), each one pickup of the lists' own kind with the
// model `model_item` and one animation; and the effects above, with their per-frame routines. An
// effect's list left blank would run on to the next object list after it, as the drop list of
// pickup kind 115 or the swell's: every landed piece and every spark would leave a pickup on the
// floor.
void plant_world_kinds(const GuestMemory& mem, std::uint16_t model_item);

// The bursting and opening shots: their resources resident, their item routines, the routines of
// the shots and bursts in the projectile kind table, and the sprite scripts their creators start
// (frames 0 and 1 of their images for 4 ticks each).
void plant_further_weapons(const GuestMemory& mem);

// Everything above, into guest RAM after the world module and the common overlay came in.
void plant(const GuestMemory& mem, std::uint16_t model_item);

// The matrices of the player's, the objects' and the projectiles' live records, as the draw
// passes build them after the update: from the position relative to the view point.
void build_record_matrices(std::uint8_t* rdram, guest_context* ctx);

}  // namespace played_world

}  // namespace stage_overlay_test
