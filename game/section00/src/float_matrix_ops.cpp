// In-place matrix operations. Every product and sum is single precision in the order the game
// takes them; only columns 0-2 of a basis change under scale and rotation, so an affine matrix
// stays affine.
#include "game/section00/float_matrix_ops.h"

#include "game/section00/float_matrix.h"
#include "game/section00/math.h"
#include "runtime/guest_call.h"

#include <array>
#include <cstdint>

using namespace game::section00;

namespace {

struct SineCosine {
    float s, c;
};

SineCosine sine_cosine(std::uint8_t* rdram, guest_context* ctx, float degrees, std::uint32_t factor) {
    const float r = degrees * GuestMemory{rdram}.f32(factor);
    const float s = GuestCall{rdram, ctx}.f12(r).call(velm_sinf).f0();
    const float c = GuestCall{rdram, ctx}.f12(r).call(velm_cosf).f0();
    return {s, c};
}

// Rows `first` and `second` (columns 0-2) become c first + s second and c second - s first, with
// the sign of s chosen per axis.
void rotate_rows(const FloatMatrix& m, unsigned first, unsigned second, SineCosine sc) {
    for (unsigned j = 0; j < 3; ++j) {
        const float t = m(first, j);
        m.set(first, j, sc.c * t + sc.s * m(second, j));
        m.set(second, j, sc.c * m(second, j) - sc.s * t);
    }
}

void rotate_matrix_in_place(std::uint8_t* rdram, guest_context* ctx, std::uint32_t factor, unsigned first,
                            unsigned second, bool negative_sine) {
    const GuestArgs args{rdram, ctx};
    const FloatMatrix m{GuestMemory{rdram}, args.u32(0)};
    SineCosine sc = sine_cosine(rdram, ctx, args.float_bits(1), factor);
    if (negative_sine) {
        sc.s = -sc.s;
    }
    rotate_rows(m, first, second, sc);
}

}  // namespace

void velm_mtxf_translate_in_place(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const FloatMatrix m{GuestMemory{rdram}, args.u32(0)};
    const float x = args.float_bits(1);
    const float y = args.float_bits(2);
    const float z = args.float_bits(3);
    for (unsigned j = 0; j < 4; ++j) {
        m.set(3, j, ((y * m(1, j) + x * m(0, j)) + z * m(2, j)) + m(3, j));
    }
}

void velm_mtxf_scale_in_place(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const FloatMatrix m{GuestMemory{rdram}, args.u32(0)};
    for (unsigned row = 0; row < 3; ++row) {
        const float factor = args.float_bits(1 + row);
        for (unsigned j = 0; j < 3; ++j) {
            m.set(row, j, factor * m(row, j));
        }
    }
}

void velm_mtxf_rotate_x_in_place(std::uint8_t* rdram, guest_context* ctx) {
    rotate_matrix_in_place(rdram, ctx, kRotateXDegreesToRadians, 1, 2, false);
}

// About y the sine enters with the other sign: row 0 := c row 0 - s row 2, row 2 := s row 0 + c row 2.
void velm_mtxf_rotate_y_in_place(std::uint8_t* rdram, guest_context* ctx) {
    rotate_matrix_in_place(rdram, ctx, kRotateYDegreesToRadians, 0, 2, true);
}

void velm_mtxf_rotate_z_in_place(std::uint8_t* rdram, guest_context* ctx) {
    rotate_matrix_in_place(rdram, ctx, kRotateZDegreesToRadians, 0, 1, false);
}

// Column 3 of a and its corner are not read; out may be a or b.
void velm_mtxf_multiply_affine(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix a{mem, args.u32(0)};
    const FloatMatrix b{mem, args.u32(1)};
    const FloatMatrix out{mem, args.u32(2)};
    std::array<std::array<float, 4>, 4> product{};
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 3; ++j) {
            product[i][j] = (a(i, 0) * b(0, j) + a(i, 1) * b(1, j)) + a(i, 2) * b(2, j);
        }
    }
    for (unsigned j = 0; j < 3; ++j) {
        product[3][j] = product[3][j] + b(3, j);
    }
    product[3][3] = b(3, 3);
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned j = 0; j < 4; ++j) {
            out.set(i, j, product[i][j]);
        }
    }
}

// The transposed cofactors over the determinant. A singular part gives infinities or NaNs, as in
// the game; row 3 and column 3 of out keep what they held.
void velm_mtxf_invert_3x3(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const FloatMatrix out{mem, args.u32(0)};
    const FloatMatrix m{mem, args.u32(1)};
    float a[3][3];
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j) {
            a[i][j] = m(i, j);
        }
    }
    const float d = ((((a[0][0] * a[1][1] * a[2][2] + a[0][1] * a[1][2] * a[2][0]) + a[0][2] * a[1][0] * a[2][1]) -
                      a[0][1] * a[1][0] * a[2][2]) -
                     a[0][0] * a[1][2] * a[2][1]) -
                    a[0][2] * a[1][1] * a[2][0];
    const auto cofactor = [&a](unsigned r, unsigned c) {
        const unsigned r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        return a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
    };
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j) {
            out.set(i, j, cofactor(j, i) / d);
        }
    }
}
