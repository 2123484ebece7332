#pragma once
// Float 4x4 matrices (row-major, row vectors, translation in row 3), their 16.16 fixed-point form
// for the graphics microcode, and the view and projection builders.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_mtxf_identity(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_to_fixed(std::uint8_t* rdram, guest_context* ctx);
void velm_mtx_fixed_to_float(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_multiply(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_scale(std::uint8_t* rdram, guest_context* ctx);
void velm_vec3_normalize(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_translate(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_transform_point(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_rotate_axis(std::uint8_t* rdram, guest_context* ctx);
void velm_mtx_look_at(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_look_at_hilite(std::uint8_t* rdram, guest_context* ctx);
void velm_mtx_look_at_hilite(std::uint8_t* rdram, guest_context* ctx);
void velm_mtxf_look_at_reflect(std::uint8_t* rdram, guest_context* ctx);
void velm_mtx_look_at_reflect(std::uint8_t* rdram, guest_context* ctx);
void velm_mtx_perspective(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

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
