#pragma once
// Stand-ins for the in-place float matrix operations and the 3x3 inverse, which other code
// translates: each does its single-precision steps in the order the game's routine is described
// with, so results stay comparable bit for bit with model_float_expectations.py.

#include "game/pending_functions.h"
#include "game/section00/math.h"
#include "model_float_expectations.h"
#include "runtime/guest_call.h"
#include "test_support/guest_functions.h"

#include <cstdint>

namespace section00_test {

constexpr std::uint32_t kRotateFactorWords[3] = {0x800713D0, 0x800713D4, 0x800713D8};

struct MatrixView {
    GuestMemory mem;
    std::uint32_t address;
    float get(unsigned r, unsigned c) const { return mem.f32(address + 16 * r + 4 * c); }
    void set(unsigned r, unsigned c, float v) const { mem.set_f32(address + 16 * r + 4 * c, v); }
};

inline void rotate_in_place(std::uint8_t* rdram, guest_context* ctx, unsigned axis) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const MatrixView m{mem, args.u32(0)};
    const float r = args.float_bits(1) * mem.f32(kRotateFactorWords[axis]);
    const float s = GuestCall{rdram, ctx}.f12(r).call(velm_sinf).f0();
    const float c = GuestCall{rdram, ctx}.f12(r).call(velm_cosf).f0();
    // The first row named is rotated with the second: x turns rows 1 and 2, y rows 0 and 2, z 0 and 1.
    const unsigned a = axis == 0 ? 1 : 0;
    const unsigned b = axis == 2 ? 1 : 2;
    for (unsigned j = 0; j < 3; ++j) {
        const float t = m.get(a, j);
        if (axis == 1) {
            m.set(a, j, c * t - s * m.get(b, j));
            m.set(b, j, s * t + c * m.get(b, j));
        } else {
            m.set(a, j, c * t + s * m.get(b, j));
            m.set(b, j, c * m.get(b, j) - s * t);
        }
    }
}

inline void install_float_matrix_operations(const GuestMemory& mem) {
    namespace fn = game::section00::fn;
    for (unsigned axis = 0; axis < 3; ++axis) {
        mem.set_u32(kRotateFactorWords[axis], model_expected::kRotateFactors[axis]);
    }
    test_support::add_guest_function(fn::velm_mtxf_translate_in_place, [](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const MatrixView m{GuestMemory{rdram}, args.u32(0)};
        const float x = args.float_bits(1), y = args.float_bits(2), z = args.float_bits(3);
        for (unsigned j = 0; j < 4; ++j) {
            m.set(3, j, ((y * m.get(1, j) + x * m.get(0, j)) + z * m.get(2, j)) + m.get(3, j));
        }
    });
    test_support::add_guest_function(fn::velm_mtxf_scale_in_place, [](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const MatrixView m{GuestMemory{rdram}, args.u32(0)};
        for (unsigned r = 0; r < 3; ++r) {
            for (unsigned j = 0; j < 3; ++j) {
                m.set(r, j, args.float_bits(1 + r) * m.get(r, j));
            }
        }
    });
    test_support::add_guest_function(fn::velm_mtxf_rotate_x_in_place,
                                     [](std::uint8_t* r, guest_context* c) { rotate_in_place(r, c, 0); });
    test_support::add_guest_function(fn::velm_mtxf_rotate_y_in_place,
                                     [](std::uint8_t* r, guest_context* c) { rotate_in_place(r, c, 1); });
    test_support::add_guest_function(fn::velm_mtxf_rotate_z_in_place,
                                     [](std::uint8_t* r, guest_context* c) { rotate_in_place(r, c, 2); });
    test_support::add_guest_function(fn::velm_mtxf_invert_3x3, [](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const MatrixView out{GuestMemory{rdram}, args.u32(0)};
        const MatrixView m{GuestMemory{rdram}, args.u32(1)};
        const auto a = [&](unsigned r, unsigned c) { return m.get(r, c); };
        const float d = a(0, 0) * a(1, 1) * a(2, 2) + a(0, 1) * a(1, 2) * a(2, 0) + a(0, 2) * a(1, 0) * a(2, 1) -
                        a(0, 1) * a(1, 0) * a(2, 2) - a(0, 0) * a(1, 2) * a(2, 1) - a(0, 2) * a(1, 1) * a(2, 0);
        for (unsigned i = 0; i < 3; ++i) {
            for (unsigned j = 0; j < 3; ++j) {
                // Cofactor of m[j][i]: the minor without row j and column i, signed.
                const unsigned r0 = j == 0 ? 1 : 0, r1 = j == 2 ? 1 : 2;
                const unsigned c0 = i == 0 ? 1 : 0, c1 = i == 2 ? 1 : 2;
                const float minor = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
                out.set(i, j, ((i + j) % 2 == 0 ? minor : -minor) / d);
            }
        }
    });
}

}  // namespace section00_test
