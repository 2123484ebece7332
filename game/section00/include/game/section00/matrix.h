#pragma once
// Float 4x4 matrices (row-major, row vectors, translation in row 3), their 16.16 fixed-point form
// for the graphics microcode, and the view and projection builders.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MATRIX(F, ALIAS)             \
    F(velm_mtxf_identity, 0x80059FE0, 0x60)         \
    F(velm_mtxf_to_fixed, 0x8005A040, 0x80)         \
    F(velm_mtx_fixed_to_float, 0x8005A0C0, 0x80)    \
    F(velm_mtxf_multiply, 0x8005A140, 0x100)        \
    F(velm_mtxf_scale, 0x8005A240, 0x60)            \
    F(velm_vec3_normalize, 0x8005A2A0, 0x60)        \
    F(velm_mtxf_translate, 0x8005A300, 0x60)        \
    F(velm_mtxf_transform_point, 0x8005A360, 0xB0)  \
    F(velm_mtxf_rotate_axis, 0x8005A410, 0xFA0)     \
    F(velm_mtx_look_at, 0x800560A0, 0x390)          \
    F(velm_mtxf_look_at_hilite, 0x80056430, 0x984)  \
    F(velm_mtx_look_at_hilite, 0x80056DB4, 0xDC)    \
    F(velm_mtxf_look_at_reflect, 0x80056E90, 0x578) \
    F(velm_mtx_look_at_reflect, 0x80057408, 0x4A8)  \
    F(velm_mtx_perspective, 0x800578B0, 0x1D0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MATRIX)

namespace game::section00 {

// A float 4x4 matrix in guest RAM.
constexpr std::uint32_t kMatrixBytes = 64;

// Three floats side by side: a point or a direction in guest RAM (a camera's eye, a view point,
// what velm_mtxf_transform_point writes through its three output pointers kept together).
struct velm_vec3 : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<float> x{this, 0x0};
    GuestField<float> y{this, 0x4};
    GuestField<float> z{this, 0x8};
};

// Scale constants of the look-at builders (doubles).
constexpr std::uint32_t kLookAtLookScale = 0x8007E730;
constexpr std::uint32_t kLookAtRightUpScale = 0x8007E738;
constexpr std::uint32_t kHiliteLookScale = 0x8007E740;
constexpr std::uint32_t kHiliteRightUpScale = 0x8007E748;
constexpr std::uint32_t kHiliteThreshold1 = 0x8007E750;
constexpr std::uint32_t kHiliteLight2Scale = 0x8007E758;
constexpr std::uint32_t kHiliteThreshold2 = 0x8007E760;
constexpr std::uint32_t kReflectLookScale = 0x8007E770;
constexpr std::uint32_t kReflectRightUpScale = 0x8007E778;
// Perspective constants (doubles).
constexpr std::uint32_t kPerspectiveAngleFactor = 0x8007E7A0;
constexpr std::uint32_t kPerspectiveNormLimit = 0x8007E7A8;
constexpr std::uint32_t kPerspectiveNormNumerator = 0x8007E7B0;
constexpr std::uint32_t kPerspectiveUnsignedBias = 0x8007E7B8;
// Degrees to radians of the axis rotation (a float).
constexpr std::uint32_t kRotateAngleFactor = 0x800788E0;

}  // namespace game::section00
