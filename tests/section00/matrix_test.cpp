// Matrix routines: the fixed-point form and its round trip, and the float routines, view and
// projection builders bit for bit: hand-worked where the results are exact, else against
// float_expectations.h (made by float_expectations.py, which works the game's steps through in
// single and double precision).
#include "game/section00/matrix.h"
#include "float_expectations.h"
#include "game/section00/math.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kA = 0x80200000;
constexpr std::uint32_t kB = 0x80200040;
constexpr std::uint32_t kResult = 0x80200080;
constexpr std::uint32_t kFixed = 0x802000C0;
constexpr std::uint32_t kLights = 0x80200100;
constexpr std::uint32_t kHilites = 0x80200140;
constexpr std::uint32_t kNormalisation = 0x80200160;

class MatrixTest : public Section00Test {
protected:
    MatrixTest() {
        plant_trig_constants(mem);
        mem.set_f32(kRotateAngleFactor, static_cast<float>(std::numbers::pi / 180.0));
        mem.set_f64(kPerspectiveAngleFactor, std::numbers::pi / 180.0);
        for (const std::uint32_t scale : {kLookAtLookScale, kLookAtRightUpScale, kHiliteLookScale, kHiliteRightUpScale,
                                          kHiliteLight2Scale, kReflectLookScale, kReflectRightUpScale}) {
            mem.set_f64(scale, 1.0);
        }
    }

    float at(std::uint32_t m, unsigned r, unsigned c) const { return mem.f32(m + 16 * r + 4 * c); }
    void set(std::uint32_t m, unsigned r, unsigned c, float v) const { mem.set_f32(m + 16 * r + 4 * c, v); }
    void fill(std::uint32_t m, float first, float step) const {
        for (unsigned i = 0; i < 16; ++i) {
            mem.set_f32(m + 4 * i, first + step * static_cast<float>(i));
        }
    }
    std::uint16_t integer_half(unsigned element) const { return mem.u16(kFixed + 2 * element); }
    std::uint16_t fraction_half(unsigned element) const { return mem.u16(kFixed + 32 + 2 * element); }
    // The fixed matrix at kFixed back as floats at kResult.
    void fixed_back_to_float() { call().arg(kResult).arg(kFixed).call(velm_mtx_fixed_to_float); }
    void expect_matrix(std::uint32_t m, const float (&expected)[4][4]) const {
        for (unsigned r = 0; r < 4; ++r) {
            for (unsigned c = 0; c < 4; ++c) {
                EXPECT_EQ(bits(at(m, r, c)), bits(expected[r][c])) << "m[" << r << "][" << c << "]";
            }
        }
    }
    void expect_words(std::uint32_t at, const std::uint32_t* expected, std::uint32_t count) const {
        for (std::uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(mem.u32(at + 4 * i), expected[i]) << "word " << i;
        }
    }
    void put_words(std::uint32_t at, const std::uint32_t* words, std::uint32_t count) const {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u32(at + 4 * i, words[i]);
        }
    }
    // The light-direction record, -1 marking bytes the routine leaves alone (planted as 0xEE).
    void expect_light_record(std::uint32_t at, const int (&expected)[32]) const {
        for (std::uint32_t i = 0; i < 32; ++i) {
            EXPECT_EQ(mem.u8(at + i), expected[i] < 0 ? 0xEE : expected[i]) << "byte " << i;
        }
    }
};

TEST_F(MatrixTest, FixedPointHalvesOfSingleElements) {
    struct Case {
        float value;
        std::uint16_t integer, fraction;
    };
    const Case cases[] = {
        {1.0f, 0x0001, 0x0000},
        {0.5f, 0x0000, 0x8000},
        {-0.5f, 0xFFFF, 0x8000},
        {-1.0f, 0xFFFF, 0x0000},
        {32767.99609375f, 0x7FFF, 0xFF00},
        {1.0e6f, 0x8000, 0x0000},  // outside the 32-bit range: the console's 0x80000000
        {-1.0e6f, 0x8000, 0x0000},
        {std::numeric_limits<float>::quiet_NaN(), 0x8000, 0x0000},
    };
    for (const Case& c : cases) {
        fill(kA, 0.0f, 0.0f);
        set(kA, 1, 2, c.value);  // element 6: an even element, paired with element 7
        set(kA, 1, 3, c.value);  // element 7
        call().arg(kA).arg(kFixed).call(velm_mtxf_to_fixed);
        EXPECT_EQ(integer_half(6), c.integer) << c.value;
        EXPECT_EQ(fraction_half(6), c.fraction) << c.value;
        EXPECT_EQ(integer_half(7), c.integer) << c.value;
        EXPECT_EQ(fraction_half(7), c.fraction) << c.value;
    }
}

TEST_F(MatrixTest, IdentityInFixedPoint) {
    call().arg(kA).call(velm_mtxf_identity);
    call().arg(kA).arg(kFixed).call(velm_mtxf_to_fixed);
    for (unsigned e = 0; e < 16; ++e) {
        EXPECT_EQ(integer_half(e), e % 5 == 0 ? 1 : 0) << e;
        EXPECT_EQ(fraction_half(e), 0) << e;
    }
}

TEST_F(MatrixTest, FixedRoundTripTruncatesTowardZeroToSixteenthBits) {
    fill(kA, -255.123456f, 31.87654f);
    call().arg(kA).arg(kFixed).call(velm_mtxf_to_fixed);
    fixed_back_to_float();
    for (unsigned e = 0; e < 16; ++e) {
        const double original = mem.f32(kA + 4 * e);
        const double expected = std::trunc(original * 65536.0) / 65536.0;
        EXPECT_EQ(mem.f32(kResult + 4 * e), static_cast<float>(expected)) << e;
    }
}

TEST_F(MatrixTest, SixteenDistinctElementsToFixedPoint) {
    put_words(kA, expected::kMultiplyA, 16);
    call().arg(kA).arg(kFixed).call(velm_mtxf_to_fixed);
    expect_words(kFixed, expected::kAToFixed, 16);
}

TEST_F(MatrixTest, ProductInTheGameOrderOfSumsAndMayOverwriteAnOperand) {
    put_words(kA, expected::kMultiplyA, 16);
    put_words(kB, expected::kMultiplyB, 16);
    call().arg(kA).arg(kB).arg(kResult).call(velm_mtxf_multiply);
    expect_words(kResult, expected::kMultiplyAB, 16);
    call().arg(kB).arg(kA).arg(kResult).call(velm_mtxf_multiply);
    expect_words(kResult, expected::kMultiplyBA, 16);
    call().arg(kA).arg(kB).arg(kA).call(velm_mtxf_multiply);
    expect_words(kA, expected::kMultiplyAB, 16);
    put_words(kA, expected::kMultiplyA, 16);
    call().arg(kA).arg(kB).arg(kB).call(velm_mtxf_multiply);
    expect_words(kB, expected::kMultiplyAB, 16);
}

TEST_F(MatrixTest, TransformPointThroughSixteenDistinctElements) {
    put_words(kA, expected::kMultiplyA, 16);
    constexpr std::uint32_t kOut = 0x80200180;
    for (const expected::Point& c : expected::kPointsThroughA) {
        // The results go through their own pointers, given in the order z, x, y.
        call()
            .arg(kA)
            .arg(c.input[0])
            .arg(c.input[1])
            .arg(c.input[2])
            .arg(kOut + 4)
            .arg(kOut + 8)
            .arg(kOut)
            .call(velm_mtxf_transform_point);
        EXPECT_EQ(mem.u32(kOut + 4), c.result[0]);
        EXPECT_EQ(mem.u32(kOut + 8), c.result[1]);
        EXPECT_EQ(mem.u32(kOut), c.result[2]);
    }
}

TEST_F(MatrixTest, ScaleTranslateAndTransformPoint) {
    call().arg(kA).arg(bits(2)).arg(bits(3)).arg(bits(4)).call(velm_mtxf_scale);
    call().arg(kB).arg(bits(10)).arg(bits(-20)).arg(bits(30)).call(velm_mtxf_translate);
    call().arg(kA).arg(kB).arg(kResult).call(velm_mtxf_multiply);
    constexpr std::uint32_t kOut = 0x80200180;
    call().arg(kResult).arg(bits(1)).arg(bits(1)).arg(bits(1)).arg(kOut).arg(kOut + 4).arg(kOut + 8).call(
        velm_mtxf_transform_point);
    EXPECT_EQ(mem.f32(kOut), 12.0f);
    EXPECT_EQ(mem.f32(kOut + 4), -17.0f);
    EXPECT_EQ(mem.f32(kOut + 8), 34.0f);
}

TEST_F(MatrixTest, NormaliseAndTheZeroVector) {
    constexpr std::uint32_t kV = 0x80200180;
    const auto normalise = [&](const std::uint32_t(&v)[3]) {
        put_words(kV, v, 3);
        call().arg(kV).arg(kV + 4).arg(kV + 8).call(velm_vec3_normalize);
    };
    // Among them squares that vanish or overflow in single precision.
    for (const expected::Normalize& c : expected::kNormalize) {
        normalise(c.input);
        expect_words(kV, c.result, 3);
    }
    normalise({0, 0, 0});
    EXPECT_TRUE(std::isnan(mem.f32(kV)));
    EXPECT_TRUE(std::isnan(mem.f32(kV + 4)));
    EXPECT_TRUE(std::isnan(mem.f32(kV + 8)));
}

TEST_F(MatrixTest, RotationAboutAnUnnormalisedAxis) {
    for (const expected::Rotation& c : expected::kRotateAxis) {
        fill(kA, 7.0f, 1.0f);
        call().arg(kA).arg(c.angle).arg(c.axis[0]).arg(c.axis[1]).arg(c.axis[2]).call(velm_mtxf_rotate_axis);
        expect_words(kA, c.matrix, 16);
        EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
    }
}

TEST_F(MatrixTest, LookAtBuildsTheViewBasisAndTranslation) {
    // Eye (1, 2, 3) looking down -z with y up: right is -x, so the basis is exact.
    call()
        .arg(kFixed)
        .arg(bits(1))
        .arg(bits(2))
        .arg(bits(3))
        .arg(bits(1))
        .arg(bits(2))
        .arg(bits(2))
        .arg(bits(0))
        .arg(bits(1))
        .arg(bits(0))
        .call(velm_mtx_look_at);
    fixed_back_to_float();
    const float view[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {1, -2, 3, 1}};
    expect_matrix(kResult, view);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

class ViewTest : public MatrixTest {
protected:
    // a0 .. the eye, target and up words of the script's view.
    std::vector<std::uint32_t> view_arguments(std::vector<std::uint32_t> words) const {
        for (const std::uint32_t* v : {expected::kViewEye, expected::kViewTarget, expected::kViewUp}) {
            words.insert(words.end(), v, v + 3);
        }
        return words;
    }
};

TEST_F(ViewTest, LookAtOfAnObliqueView) {
    mem.set_f64(kLookAtLookScale, 1.0);
    mem.set_f64(kLookAtRightUpScale, 0.5);
    call_with_stack(velm_mtx_look_at, view_arguments({kFixed}));
    expect_words(kFixed, expected::kLookAtFixed, 16);
}

TEST_F(ViewTest, ReflectOfAnObliqueView) {
    mem.set_f64(kReflectLookScale, 1.1);
    mem.set_f64(kReflectRightUpScale, 0.6);
    mem.fill(kLights, 0xEE, 32);
    call_with_stack(velm_mtxf_look_at_reflect, view_arguments({kA, kLights}));
    expect_words(kA, expected::kReflectMatrix, 16);
    expect_light_record(kLights, expected::kReflectLights);
}

TEST_F(ViewTest, HighlightOfAnObliqueView) {
    mem.set_f64(kHiliteLookScale, 1.3);
    mem.set_f64(kHiliteRightUpScale, 0.9);
    mem.set_f64(kHiliteLight2Scale, 0.45);
    mem.set_f64(kHiliteThreshold1, 0.1);
    mem.set_f64(kHiliteThreshold2, 0.2);
    mem.fill(kLights, 0xEE, 32);
    std::vector<std::uint32_t> words = view_arguments({kA, kLights, kHilites});
    words.insert(words.end(), expected::kHiliteLight1, expected::kHiliteLight1 + 3);
    words.insert(words.end(), expected::kHiliteLight2, expected::kHiliteLight2 + 3);
    words.push_back(16);
    words.push_back(32);
    call_with_stack(velm_mtxf_look_at_hilite, words);
    expect_words(kA, expected::kHiliteMatrix, 16);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mem.s32(kHilites + 4 * i), expected::kHilitePoints[i]) << i;
    }
    expect_light_record(kLights, expected::kHiliteLights);
}

TEST_F(MatrixTest, ReflectWritesTheLightDirectionBytes) {
    mem.set_f64(kReflectRightUpScale, 0.5);  // right (-0.5, 0, 0), up (0, 0.5, 0)
    mem.fill(kLights, 0xEE, 32);
    call()
        .arg(kFixed)
        .arg(kLights)
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(-1))
        .arg(bits(0))
        .arg(bits(1))
        .arg(bits(0))
        .call(velm_mtx_look_at_reflect);
    const std::vector<std::uint8_t> expected = {0,    0,    0,    0,    0,    0,    0,    0,    0xC0, 0,   0,
                                                0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0,    0x80, 0,    0,    0,   0x80,
                                                0,    0,    0,    64,   0,    0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ram.read_bytes(kLights, 32), expected);
    fixed_back_to_float();
    EXPECT_EQ(bits(at(kResult, 0, 0)), bits(-0.5f));
    EXPECT_EQ(bits(at(kResult, 1, 1)), bits(0.5f));
}

TEST_F(MatrixTest, FixedPointBuildersAgreeWithTheirFloatForms) {
    constexpr std::uint32_t kFloatThenFixed = 0x802001C0;
    constexpr std::uint32_t kFloatLights = 0x80200240;
    constexpr std::uint32_t kFloatHilites = 0x80200280;
    const std::vector<std::uint32_t> view = {bits(3.5f), bits(-2),   bits(7),    bits(0.25f), bits(1),
                                             bits(-4),   bits(0.1f), bits(0.9f), bits(0.2f)};
    std::vector<std::uint32_t> fixed_args = {kFixed, kLights};
    fixed_args.insert(fixed_args.end(), view.begin(), view.end());
    call_with_stack(velm_mtx_look_at_reflect, fixed_args);
    std::vector<std::uint32_t> float_args = {kA, kFloatLights};
    float_args.insert(float_args.end(), view.begin(), view.end());
    call_with_stack(velm_mtxf_look_at_reflect, float_args);
    call().arg(kA).arg(kFloatThenFixed).call(velm_mtxf_to_fixed);
    EXPECT_EQ(ram.read_words(kFixed, 16), ram.read_words(kFloatThenFixed, 16));
    EXPECT_EQ(ram.read_bytes(kLights, 32), ram.read_bytes(kFloatLights, 32));

    std::vector<std::uint32_t> hilite = {bits(3.5f), bits(-2),   bits(7),    bits(0.25f), bits(1), bits(-4),
                                         bits(0.1f), bits(0.9f), bits(0.2f), bits(1),     bits(2), bits(3),
                                         bits(-1),   bits(0),    bits(0.5f), 16,          32};
    std::vector<std::uint32_t> fixed_hilite = {kFixed, kLights, kHilites};
    fixed_hilite.insert(fixed_hilite.end(), hilite.begin(), hilite.end());
    call_with_stack(velm_mtx_look_at_hilite, fixed_hilite);
    std::vector<std::uint32_t> float_hilite = {kA, kFloatLights, kFloatHilites};
    float_hilite.insert(float_hilite.end(), hilite.begin(), hilite.end());
    call_with_stack(velm_mtxf_look_at_hilite, float_hilite);
    call().arg(kA).arg(kFloatThenFixed).call(velm_mtxf_to_fixed);
    EXPECT_EQ(ram.read_words(kFixed, 16), ram.read_words(kFloatThenFixed, 16));
    EXPECT_EQ(ram.read_words(kHilites, 4), ram.read_words(kFloatHilites, 4));
    for (std::uint32_t i = 0; i < 2; ++i) {  // 4w + 2w * cosine lies in [2w, 6w]
        EXPECT_GE(mem.s32(kHilites + 8 * i), 32);
        EXPECT_LE(mem.s32(kHilites + 8 * i), 96);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

TEST_F(MatrixTest, DirectionBytesSaturateAtOne) {
    mem.set_f64(kReflectRightUpScale, 1.0);  // right (-1, 0, 0) gives 0x80, up (0, 1, 0) gives 127
    call()
        .arg(kFixed)
        .arg(kLights)
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(0))
        .arg(bits(-1))
        .arg(bits(0))
        .arg(bits(1))
        .arg(bits(0))
        .call(velm_mtx_look_at_reflect);
    EXPECT_EQ(mem.u8(kLights + 8), 0x80);
    EXPECT_EQ(mem.u8(kLights + 25), 127);
}

TEST_F(MatrixTest, HighlightsInsideAndBelowTheThreshold) {
    mem.set_f64(kHiliteThreshold1, 0.5);
    mem.set_f64(kHiliteThreshold2, 1.0e9);  // light 2's half vector is always too short
    call_with_stack(velm_mtx_look_at_hilite, {kFixed,  kLights, kHilites, bits(0), bits(0), bits(0),  // eye
                                              bits(0), bits(0), bits(-1),                             // target
                                              bits(0), bits(1), bits(0),                              // up
                                              bits(0), bits(0), bits(-3),  // light 1 along the look direction
                                              bits(1), bits(0), bits(0),   // light 2
                                              32,      16});
    EXPECT_EQ(mem.s32(kHilites), 128);      // 4w + 2w * 0
    EXPECT_EQ(mem.s32(kHilites + 4), 64);   // 4h + 2h * 0
    EXPECT_EQ(mem.s32(kHilites + 8), 64);   // 2w
    EXPECT_EQ(mem.s32(kHilites + 12), 32);  // 2h
    fixed_back_to_float();
    EXPECT_EQ(at(kResult, 2, 2), -1.0f);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

class PerspectiveTest : public MatrixTest {
protected:
    void perspective(float near_plane, float far_plane, std::uint32_t normalisation_out) {
        call()
            .arg(kFixed)
            .arg(normalisation_out)
            .arg(bits(90))
            .arg(bits(1))
            .arg(bits(near_plane))
            .arg(bits(far_plane))
            .arg(bits(1))
            .call(velm_mtx_perspective);
    }
};

TEST_F(PerspectiveTest, ProjectionOfASixthOfATurn) {
    mem.set_f64(kPerspectiveNormLimit, 2.0);
    mem.set_f64(kPerspectiveNormNumerator, 131072.0);
    mem.set_f64(kPerspectiveUnsignedBias, 2147483648.0);
    const std::uint32_t* p = expected::kPerspectiveArguments;
    call().arg(kFixed).arg(kNormalisation).arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(p[4]).call(velm_mtx_perspective);
    expect_words(kFixed, expected::kPerspectiveFixed, 16);
    EXPECT_EQ(mem.u16(kNormalisation), expected::kPerspectiveNormalisation);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

TEST_F(PerspectiveTest, NormalisationValue) {
    struct Case {
        double limit, numerator;
        std::uint16_t stored;
    };
    const Case cases[] = {
        {2.0, 131072.0, 0x8000},               // 131072 / (1 + 3)
        {4.0, 131072.0, 0xFFFF},               // near + far not above the limit
        {2.0, 262144.0, 1},                    // a quotient of 65536 would store 0
        {2.0, 4.0 * (2147483648.0 + 5.0), 5},  // above the signed range: through the bias
    };
    mem.set_f64(kPerspectiveUnsignedBias, 2147483648.0);
    for (const Case& c : cases) {
        mem.set_f64(kPerspectiveNormLimit, c.limit);
        mem.set_f64(kPerspectiveNormNumerator, c.numerator);
        perspective(1, 3, kNormalisation);
        EXPECT_EQ(mem.u16(kNormalisation), c.stored) << c.numerator;
    }
}

}  // namespace
