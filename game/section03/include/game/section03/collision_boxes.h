#pragma once
// The objects' solid boxes: each tick the player, each projectile and the shadow probe gather the
// boxes of the objects near them into ten slots of six world-space faces; their probes then look
// for the best floor and ceiling among those faces at a point and merge them into the room's own
// collision result, so that they stand on boxes as on the room's mesh.

#include "game/function_table.h"
#include "game/section03/player_collision.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_COLLISION_BOXES(F, ALIAS)      \
    /* a0 reference record, a1 gathering mode. */     \
    F(velm_collision_boxes_gather, 0x801BC7DC, 0x6DC) \
    /* f12 x, f14 y, a2 z (float bits). */            \
    F(velm_collision_boxes_query, 0x801BCEB8, 0x410)  \
    F(velm_collision_boxes_merge, 0x801BD2C8, 0x240)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_COLLISION_BOXES)

namespace game::section03 {

// The second argument of velm_collision_boxes_gather: whose probe the boxes are for, which decides
// which of the two not-solid bytes is tested.
enum CollisionBoxGathering : std::uint32_t {
    kBoxesForPlayer = 0,
    kBoxesForProjectile = 1,
    kBoxesForShadow = 2,
};

constexpr std::uint32_t kCollisionBoxSlots = 0x802171F0;
constexpr std::uint32_t kCollisionBoxSlotSize = 388;
constexpr std::int32_t kCollisionBoxSlotCount = 10;
constexpr std::uint32_t collision_box_slot_address(std::int32_t slot) {
    return kCollisionBoxSlots + kCollisionBoxSlotSize * static_cast<std::uint32_t>(slot);
}
// What velm_collision_boxes_query found at its point.
constexpr std::uint32_t kCollisionBoxFloor = 0x802171B0;
constexpr std::uint32_t kCollisionBoxCeiling = 0x802171C8;
// Module data: 6 faces x 4 corners x 3 signed bytes, each the index of a coordinate in the box data.
constexpr std::uint32_t kCollisionBoxFaceTable = 0x801FA0E0;
// Module data: the double added before the query point is snapped to the 5-unit grid.
constexpr std::uint32_t kCollisionBoxSnapOffset = 0x80210528;

// A box asset's data type.
constexpr std::int16_t kCollisionBoxDataType = 2;
// Kind descriptor byte +0x2B.
constexpr std::uint8_t kBoxNotRotated = 0x01;
constexpr std::uint8_t kBoxKeepsSurfaceCode = 0x04;

// A face's corner: x, y, z.
struct velm_collision_box_corner : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestArrayField<float, 3> axis{this, 0x00};
};

struct velm_collision_box_face : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 64;
    GuestRecordArray<velm_collision_box_corner, 4> corner{this, 0x00};
    GuestField<float> normal_x{this, 0x30};
    GuestField<float> normal_y{this, 0x34};
    GuestField<float> normal_z{this, 0x38};
    GuestField<float> plane_constant{this, 0x3C};
};

struct velm_collision_box_slot : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::int32_t kFaces = 6;
    // The owner's pool slot; 0 while the slot is free.
    GuestField<std::int16_t> owner{this, 0x00};
    GuestRecordArray<velm_collision_box_face, kFaces> face{this, 0x04};
};

// At kCollisionBoxFloor and kCollisionBoxCeiling.
struct velm_collision_box_surface : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<float> height{this, 0x00};
    GuestField<float> normal_x{this, 0x04};
    GuestField<float> normal_y{this, 0x08};
    GuestField<float> normal_z{this, 0x0C};
    GuestField<float> plane_constant{this, 0x10};
    // Only meaningful when a face was found.
    GuestField<std::int32_t> owner{this, 0x14};
};

// The head of a collision box asset's data.
struct velm_collision_box_data : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> centre_x{this, 0x06};
    GuestField<std::int16_t> centre_y{this, 0x08};
    GuestField<std::int16_t> centre_z{this, 0x0A};
    GuestField<std::int16_t> radius{this, 0x0C};
    GuestField<std::int16_t> type{this, 0x16};
    // Minimum and maximum along each axis.
    GuestArrayField<std::int16_t, 6> coordinate{this, 0x18};
};

}  // namespace game::section03
