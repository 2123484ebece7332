// The in-place matrix operations, the affine product and the 3x3 inverse: hand-worked where the
// results are exact, else bit for bit against float_expectations.h.
#include "game/section00/float_matrix_ops.h"
#include "float_expectations.h"
#include "game/section00/matrix.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kFloatMatrix = 0x80200000;
constexpr std::uint32_t kSecondFloatMatrix = 0x80200040;
constexpr std::uint32_t kFloatResult = 0x80200080;

class FloatMatrixOpsTest : public Section00Test {
protected:
    FloatMatrixOpsTest() {
        plant_trig_constants(mem);
        // A different factor per axis: a rotation reading another axis's word shows.
        mem.set_f32(kRotateXDegreesToRadians, static_cast<float>(std::numbers::pi / 180.0));
        mem.set_f32(kRotateYDegreesToRadians, static_cast<float>(std::numbers::pi / 200.0));
        mem.set_f32(kRotateZDegreesToRadians, static_cast<float>(std::numbers::pi / 360.0));
    }
    void put(std::uint32_t m, const std::uint32_t (&words)[16]) const {
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_u32(m + 4 * i, words[i]);
        }
    }
    void put_counting(std::uint32_t m) const {
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_f32(m + 4 * i, static_cast<float>(i + 1));
        }
    }
    Words matrix(std::uint32_t m) const { return ram.read_words(m, 16); }
    static Words words(const std::uint32_t (&w)[16]) { return Words(std::begin(w), std::end(w)); }
    static Words floats(std::initializer_list<float> values) {
        Words w;
        for (const float v : values) {
            w.push_back(bits(v));
        }
        return w;
    }
};

TEST_F(FloatMatrixOpsTest, TranslateInPlaceMovesRowThreeByTheBasis) {
    put_counting(kFloatMatrix);
    call(velm_mtxf_translate_in_place, {kFloatMatrix, bits(2.0f), bits(3.0f), bits(5.0f)});
    EXPECT_EQ(matrix(kFloatMatrix), floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 75, 86, 97, 108}));

    call(velm_mtxf_identity, {kFloatMatrix});
    call(velm_mtxf_translate_in_place, {kFloatMatrix, bits(2.0f), bits(3.0f), bits(5.0f)});
    EXPECT_EQ(matrix(kFloatMatrix), floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 5, 1}));

    for (const auto& c : expected::kTranslateInPlace) {
        put(kFloatMatrix, expected::kMultiplyA);
        call(velm_mtxf_translate_in_place, {kFloatMatrix, c.args[0], c.args[1], c.args[2]});
        EXPECT_EQ(matrix(kFloatMatrix), words(c.matrix)) << "the sum takes y first, then x, then z";
    }
    put(kFloatMatrix, expected::kRegroupingMatrix);
    const auto& r = expected::kTranslateRegrouping;
    call(velm_mtxf_translate_in_place, {kFloatMatrix, r.args[0], r.args[1], r.args[2]});
    EXPECT_EQ(matrix(kFloatMatrix), words(r.matrix)) << "every other grouping of the sum rounds differently";
}

TEST_F(FloatMatrixOpsTest, ScaleInPlaceScalesTheBasisRowsAndKeepsColumnThree) {
    put_counting(kFloatMatrix);
    call(velm_mtxf_scale_in_place, {kFloatMatrix, bits(2.0f), bits(3.0f), bits(5.0f)});
    EXPECT_EQ(matrix(kFloatMatrix), floats({2, 4, 6, 4, 15, 18, 21, 8, 45, 50, 55, 12, 13, 14, 15, 16}));
    for (const auto& c : expected::kScaleInPlace) {
        put(kFloatMatrix, expected::kMultiplyA);
        call(velm_mtxf_scale_in_place, {kFloatMatrix, c.args[0], c.args[1], c.args[2]});
        EXPECT_EQ(matrix(kFloatMatrix), words(c.matrix));
    }
}

TEST_F(FloatMatrixOpsTest, RotateInPlaceTurnsTwoBasisRowsWithItsOwnFactor) {
    const guest_func rotations[3] = {velm_mtxf_rotate_x_in_place, velm_mtxf_rotate_y_in_place,
                                     velm_mtxf_rotate_z_in_place};
    for (const auto& c : expected::kRotateInPlace) {
        for (unsigned axis = 0; axis < 3; ++axis) {
            put(kFloatMatrix, expected::kMultiplyA);
            call(rotations[axis], {kFloatMatrix, c.angle});
            EXPECT_EQ(matrix(kFloatMatrix), words(c.about[axis]))
                << "axis " << axis << " angle " << std::hex << c.angle;
        }
    }
}

TEST_F(FloatMatrixOpsTest, TheAffineProductIgnoresColumnThreeOfItsLeftOperand) {
    put(kFloatMatrix, expected::kMultiplyA);
    put(kSecondFloatMatrix, expected::kMultiplyB);
    mem.set_u32(kFloatResult + 12, 0x7FC00001);  // column 3 of out is written, whatever it held
    call(velm_mtxf_multiply_affine, {kFloatMatrix, kSecondFloatMatrix, kFloatResult});
    EXPECT_EQ(matrix(kFloatResult), words(expected::kMultiplyAffineAB));
    EXPECT_EQ(mem.u32(kFloatResult + 60), expected::kMultiplyB[15]) << "the corner is b's";

    call(velm_mtxf_multiply_affine, {kFloatMatrix, kSecondFloatMatrix, kFloatMatrix});
    EXPECT_EQ(matrix(kFloatMatrix), words(expected::kMultiplyAffineAB)) << "out may be the left operand";
}

TEST_F(FloatMatrixOpsTest, TheInverseReplacesOnlyTheUpperThreeByThree) {
    constexpr std::uint32_t kKept = 0x41000000;
    for (const std::uint32_t entry : {fn::velm_mtxf_invert_3x3, 0x800399CCu}) {
        put(kFloatMatrix, expected::kInvertInput);
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_u32(kFloatResult + 4 * i, kKept + i);
        }
        call().arg(kFloatResult).arg(kFloatMatrix).call_at(entry);
        for (std::uint32_t r = 0; r < 4; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                const std::uint32_t element = 4 * r + c;
                const std::uint32_t want = r < 3 && c < 3 ? expected::kInverted3x3[3 * r + c] : kKept + element;
                EXPECT_EQ(mem.u32(kFloatResult + 4 * element), want)
                    << std::hex << entry << " [" << r << "][" << c << "]";
            }
        }
    }
}

TEST_F(FloatMatrixOpsTest, ASingularPartGivesNonFiniteElements) {
    put_counting(kFloatMatrix);  // rows 1-3 of the upper part are in arithmetic progression: determinant 0
    call(velm_mtxf_invert_3x3, {kFloatResult, kFloatMatrix});
    for (std::uint32_t r = 0; r < 3; ++r) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            EXPECT_FALSE(std::isfinite(mem.f32(kFloatResult + 16 * r + 4 * c))) << r << c;
        }
    }
}

}  // namespace
