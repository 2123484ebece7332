#pragma once
// Float matrices changed in place by a transform that acts on a point before the existing one
// (m := X x m), the cheap product of two affine matrices and the inverse of a 3x3 part. The node
// trees of both model libraries and the billboards are built with them.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Floats after
// the matrix address travel in the integer argument registers as their bit patterns.
#define VELM_SECTION00_FLOAT_MATRIX_OPS(F, ALIAS)                         \
    /* a0 out, a1 m: the upper 3x3 of out := the inverse of that of m. */ \
    F(velm_mtxf_invert_3x3, 0x80034690, 0x1B0)                            \
    ALIAS(velm_mtxf_invert_3x3, 0x800399CC, 0x1B0)                        \
    /* a0 m, a1 x, a2 y, a3 z. */                                         \
    F(velm_mtxf_translate_in_place, 0x800378C0, 0x54)                     \
    /* a0 m, a1 x, a2 y, a3 z. */                                         \
    F(velm_mtxf_scale_in_place, 0x80037914, 0x68C)                        \
    /* a0 m, a1 angle in degrees. */                                      \
    F(velm_mtxf_rotate_x_in_place, 0x80037FA0, 0xD0)                      \
    F(velm_mtxf_rotate_y_in_place, 0x80038070, 0xCC)                      \
    F(velm_mtxf_rotate_z_in_place, 0x8003813C, 0xD0)                      \
    /* a0 a, a1 b, a2 out: out := a x b for affine a and b. */            \
    F(velm_mtxf_multiply_affine, 0x8003820C, 0x7E4)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_FLOAT_MATRIX_OPS)

namespace game::section00 {
// Degrees to radians, one float of the game's data per rotation routine.
constexpr std::uint32_t kRotateXDegreesToRadians = 0x800713D0;
constexpr std::uint32_t kRotateYDegreesToRadians = 0x800713D4;
constexpr std::uint32_t kRotateZDegreesToRadians = 0x800713D8;
}  // namespace game::section00
