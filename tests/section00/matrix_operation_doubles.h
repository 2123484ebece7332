#pragma once
// Test doubles of the float matrix operations the bundle draw builds on, following the game's
// algorithm step for step in single precision (row vectors; the new transform acts on a point
// first); the rotations take the game's own sine and cosine and read their degree factors where
// the game keeps them.

#include "game/pending_functions.h"
#include "game/section00/math.h"
#include "runtime/guest_call.h"
#include "test_support/guest_functions.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace section00_test {

constexpr std::uint32_t kRotateXFactor = 0x800713D0;
constexpr std::uint32_t kRotateYFactor = 0x800713D4;
constexpr std::uint32_t kRotateZFactor = 0x800713D8;

inline std::vector<std::pair<std::uint32_t, test_support::GuestBody>> matrix_operation_doubles() {
    std::vector<std::pair<std::uint32_t, test_support::GuestBody>> doubles;
    namespace fn = game::section00::fn;
    const auto element = [](std::uint32_t matrix, std::uint32_t i, std::uint32_t j) { return matrix + 16 * i + 4 * j; };
    doubles.emplace_back(fn::velm_mtxf_translate_in_place, [element](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const GuestMemory m{rdram};
        const std::uint32_t a = args.u32(0);
        const float x = args.float_bits(1), y = args.float_bits(2), z = args.float_bits(3);
        for (std::uint32_t j = 0; j < 4; ++j) {
            const float v =
                ((y * m.f32(element(a, 1, j)) + x * m.f32(element(a, 0, j))) + z * m.f32(element(a, 2, j))) +
                m.f32(element(a, 3, j));
            m.set_f32(element(a, 3, j), v);
        }
    });
    doubles.emplace_back(fn::velm_mtxf_scale_in_place, [element](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const GuestMemory m{rdram};
        const std::uint32_t a = args.u32(0);
        for (std::uint32_t i = 0; i < 3; ++i) {
            const float s = args.float_bits(1 + i);
            for (std::uint32_t j = 0; j < 3; ++j) {
                m.set_f32(element(a, i, j), s * m.f32(element(a, i, j)));
            }
        }
    });
    struct Rotation {
        std::uint32_t routine, factor, first, second;
        bool minus_first;  // about y the sine's sign changes
    };
    for (const Rotation r : {Rotation{fn::velm_mtxf_rotate_x_in_place, kRotateXFactor, 1, 2, false},
                             Rotation{fn::velm_mtxf_rotate_y_in_place, kRotateYFactor, 0, 2, true},
                             Rotation{fn::velm_mtxf_rotate_z_in_place, kRotateZFactor, 0, 1, false}}) {
        doubles.emplace_back(r.routine, [r, element](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            const GuestMemory m{rdram};
            const std::uint32_t a = args.u32(0);
            const float angle = args.float_bits(1) * m.f32(r.factor);
            const float s = GuestCall{rdram, ctx}.f12(angle).call(velm_sinf).f0();
            const float c = GuestCall{rdram, ctx}.f12(angle).call(velm_cosf).f0();
            for (std::uint32_t j = 0; j < 3; ++j) {
                const float t = m.f32(element(a, r.first, j));
                const float u = m.f32(element(a, r.second, j));
                if (r.minus_first) {
                    m.set_f32(element(a, r.first, j), c * t - s * u);
                    m.set_f32(element(a, r.second, j), s * t + c * u);
                } else {
                    m.set_f32(element(a, r.first, j), c * t + s * u);
                    m.set_f32(element(a, r.second, j), c * u - s * t);
                }
            }
        });
    }
    // The inverse of the 3x3 part: the transposed cofactors over the determinant.
    doubles.emplace_back(fn::velm_mtxf_invert_3x3, [element](std::uint8_t* rdram, guest_context* ctx) {
        const GuestArgs args{rdram, ctx};
        const GuestMemory m{rdram};
        const std::uint32_t out = args.u32(0);
        const std::uint32_t in = args.u32(1);
        const auto e = [&](std::uint32_t i, std::uint32_t j) { return m.f32(element(in, i, j)); };
        const float d = e(0, 0) * e(1, 1) * e(2, 2) + e(0, 1) * e(1, 2) * e(2, 0) + e(0, 2) * e(1, 0) * e(2, 1) -
                        e(0, 1) * e(1, 0) * e(2, 2) - e(0, 0) * e(1, 2) * e(2, 1) - e(0, 2) * e(1, 1) * e(2, 0);
        for (std::uint32_t i = 0; i < 3; ++i) {
            for (std::uint32_t j = 0; j < 3; ++j) {
                // Cofactor of element (j, i).
                const std::uint32_t r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
                const float cofactor = e(r0, c0) * e(r1, c1) - e(r0, c1) * e(r1, c0);
                m.set_f32(element(out, i, j), cofactor / d);
            }
        }
    });
    return doubles;
}

}  // namespace section00_test
