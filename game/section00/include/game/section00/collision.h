#pragma once
// Plane geometry and the room's collision mesh: a grid of cells over the x-z plane, each listing
// the triangles that touch it, asked for the ground below and the ceiling above a point.

#include "game/function_table.h"
#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_COLLISION(F, ALIAS)                  \
    F(velm_collision_set_mesh, 0x8003FF40, 0x58)            \
    F(velm_collision_release_mesh, 0x8003FF98, 0x2C)        \
    F(velm_collision_query_height, 0x80040104, 0x13BC)      \
    F(velm_collision_reset_ground, 0x8003FFC4, 0x54)        \
    F(velm_collision_reset_ceiling, 0x80040018, 0x54)       \
    F(velm_collision_reset_no_mesh, 0x8004006C, 0x64)       \
    F(velm_collision_copy_plane, 0x800400D0, 0x34)          \
    F(velm_plane_height_at, 0x80031D5C, 0x90)               \
    F(velm_plane_from_points, 0x80031DEC, 0x1BC)            \
    F(velm_planes_coincide, 0x80031FA8, 0x26C)              \
    F(velm_point_outside_triangle_xz, 0x80032214, 0x144)    \
    F(velm_point_in_quad_xz_nonpositive, 0x80032358, 0x124) \
    F(velm_point_in_quad_xz_nonnegative, 0x8003247C, 0x328)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_COLLISION)
VELM_FUNCTION_NAME_ALIAS(section00, velm_collision_reset_below, velm_collision_reset_ground)
VELM_FUNCTION_NAME_ALIAS(section00, velm_collision_reset_above, velm_collision_reset_ceiling)
// The test for faces whose normal points up, and the one for faces whose normal points down.
VELM_FUNCTION_NAME_ALIAS(section00, velm_point_in_quad_up, velm_point_in_quad_xz_nonpositive)
VELM_FUNCTION_NAME_ALIAS(section00, velm_point_in_quad_down, velm_point_in_quad_xz_nonnegative)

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

// What a height query found in one direction (the ground below at kGroundResult, the ceiling
// above at kCeilingResult): the height and the plane of the surface found, its attribute word and
// the object whose collision box gave it. Section 3's code names it velm_collision_hit.
struct velm_collision_result : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 28;
    GuestField<float> height{this, 0x00};
    // The surface's plane, normal_x x + normal_y y + normal_z z = plane_constant.
    GuestField<float> normal_x{this, 0x04};
    GuestField<float> normal_y{this, 0x08};
    GuestField<float> normal_z{this, 0x0C};
    GuestField<float> plane_constant{this, 0x10};
    // The surface code is the first byte of this word.
    GuestField<std::uint32_t> attribute{this, 0x14};
    GuestField<std::uint8_t> surface_code{this, 0x14};
    // Exit number, push direction.
    GuestField<std::uint8_t> surface_parameter{this, 0x15};
    // Flight level index, read as signed.
    GuestField<std::uint8_t> surface_level{this, 0x16};
    // The pool slot of the object whose box gave the surface; -1 for the room's mesh.
    GuestField<std::int32_t> owner{this, 0x18};

    void set(float h, float plane_b, float plane_d) const {
        height = h;
        normal_x = 0.0f;
        normal_y = plane_b;
        normal_z = 0.0f;
        plane_constant = plane_d;
        attribute = 0;
        owner = -1;
    }
};

constexpr std::uint32_t kTriangleSize = 44;
constexpr std::uint16_t kListEnd = 0xFFFF;

}  // namespace collision

}  // namespace game::section00
