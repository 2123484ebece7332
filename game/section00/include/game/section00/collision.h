#pragma once
// Plane geometry and the room's collision mesh: a grid of cells over the x-z plane, each listing
// the triangles that touch it, asked for the ground below and the ceiling above a point.

#include "game/section00/kernel_addresses.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_context.h"

#include <cstdint>

void velm_collision_set_mesh(std::uint8_t* rdram, guest_context* ctx);
void velm_collision_release_mesh(std::uint8_t* rdram, guest_context* ctx);
void velm_collision_query_height(std::uint8_t* rdram, guest_context* ctx);
void velm_collision_reset_ground(std::uint8_t* rdram, guest_context* ctx);
void velm_collision_reset_ceiling(std::uint8_t* rdram, guest_context* ctx);
void velm_collision_reset_no_mesh(std::uint8_t* rdram, guest_context* ctx);
void velm_collision_copy_plane(std::uint8_t* rdram, guest_context* ctx);
void velm_plane_height_at(std::uint8_t* rdram, guest_context* ctx);
void velm_plane_from_points(std::uint8_t* rdram, guest_context* ctx);
void velm_planes_coincide(std::uint8_t* rdram, guest_context* ctx);
void velm_point_outside_triangle_xz(std::uint8_t* rdram, guest_context* ctx);
void velm_point_in_quad_xz_nonpositive(std::uint8_t* rdram, guest_context* ctx);
void velm_point_in_quad_xz_nonnegative(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

namespace collision {
constexpr std::uint32_t kCurrentMesh = 0x800DAE64;  // 0: none
constexpr std::uint32_t kCurrentMeshRecord = 0x800FEC6C;
constexpr std::uint32_t kGroundResult = 0x800DACB8;
constexpr std::uint32_t kCeilingResult = 0x800DACD4;
constexpr std::uint32_t kStatus = 0x800DACF0;
// Doubles of the game's data.
constexpr std::uint32_t kSnapAddPositiveX = 0x8007DB80;
constexpr std::uint32_t kSnapSubtractNegativeX = 0x8007DB88;
constexpr std::uint32_t kSnapAddPositiveZ = 0x8007DB90;
constexpr std::uint32_t kSnapSubtractNegativeZ = 0x8007DB98;
constexpr std::uint32_t kCellsPerUnit = 0x8007DBA0;
constexpr std::uint32_t kStartBestGround = 0x8007DBA8;
constexpr std::uint32_t kStartBestCeiling = 0x8007DBB0;
constexpr std::uint32_t kPlaneFromPointsDivisor = 0x8007CEA0;

constexpr float kNoGround = -999999.0f;
constexpr float kNoCeiling = 999999.0f;

enum Status : std::int32_t { kNormal = 0, kReversedSurface = 1, kOutsideGrid = 3 };

constexpr std::uint32_t kTriangleSize = 44;
constexpr std::uint16_t kListEnd = 0xFFFF;

using kernel::fn::kAssetRelease;
using kernel::fn::kLoadRomItem;
}  // namespace collision

}  // namespace game::section00
