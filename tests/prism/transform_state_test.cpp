// Matrix decomposition and composition, and the interpolation of one transform between frames.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "prism/render/transform_state.h"

namespace prism_test {
namespace {

using Prism::DecomposedTransform;
using Prism::Matrix4;
using Prism::TransformState;
using Prism::Vector4;

Matrix4 translation(float x, float y, float z) {
    Matrix4 m = Prism::identityMatrix();
    m[3] = {x, y, z, 1.0f};
    return m;
}

void expectNear(const Matrix4& a, const Matrix4& b, float tolerance) {
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            EXPECT_NEAR(a[r][c], b[r][c], tolerance * std::max(1.0f, std::fabs(b[r][c]))) << r << "," << c;
        }
    }
}

// Random matrices with rotation, scale of either sign, skew, translation and perspective terms:
// every element is free, so the decomposition meets all sixteen parts.
TEST(MatrixDecompositionTest, ComposeOfDecomposeGivesBackTheMatrixOverItsW) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> element(-2.0f, 2.0f);
    int decomposed = 0;
    for (int trial = 0; trial < 200; trial++) {
        Matrix4 m;
        for (auto& row : m) {
            for (float& e : row) {
                e = element(random);
            }
        }
        m[3][3] = 0.5f + std::fabs(element(random));
        // Nearly singular upper parts lose the perspective terms to rounding; keep to matrices a
        // renderer would see.
        const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                          m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                          m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        if (std::fabs(det) < 0.25f) {
            continue;
        }
        Vector4 rotation, scale, skew, translationPart, perspective;
        bool flipped = false;
        if (!Prism::decomposeMatrix(m, rotation, scale, skew, translationPart, perspective, flipped)) {
            continue;
        }
        decomposed++;
        Matrix4 expected = m;
        for (auto& row : expected) {
            for (float& e : row) {
                e /= m[3][3];
            }
        }
        SCOPED_TRACE(trial);
        expectNear(Prism::composeMatrix(rotation, scale, skew, translationPart, perspective), expected, 1e-3f);
    }
    EXPECT_GT(decomposed, 100);
}

TEST(MatrixDecompositionTest, AMirroredMatrixIsFlippedWithNegativeScales) {
    Matrix4 m = Prism::identityMatrix();
    m[0][0] = -2.0f;
    m[1][1] = 3.0f;
    m[3] = {1.0f, 2.0f, 3.0f, 1.0f};
    DecomposedTransform d;
    d.decompose(m);
    ASSERT_TRUE(d.valid);
    EXPECT_TRUE(d.flipped);
    EXPECT_EQ(d.scale[0], -2.0f);
    EXPECT_EQ(d.scale[1], -3.0f);
    EXPECT_EQ(d.scale[2], -1.0f);
    EXPECT_EQ(d.translation, (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(d.perspective, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    expectNear(Prism::composeMatrix(d.rotation, d.scale, d.skew, d.translation, d.perspective), m, 1e-6f);
}

TEST(MatrixDecompositionTest, PurePerspectiveAndSingularMatricesCannotBeDecomposed) {
    Matrix4 perspective = Prism::identityMatrix();
    perspective[2][3] = -1.0f;
    perspective[3][3] = 0.0f;
    DecomposedTransform d;
    d.decompose(perspective);
    EXPECT_FALSE(d.valid);
    Matrix4 flat = Prism::identityMatrix();
    flat[2][2] = 0.0f;
    d.decompose(flat);
    EXPECT_FALSE(d.valid);
}

DecomposedTransform rotationAboutZ(float radians) {
    DecomposedTransform d;
    d.rotation = {0.0f, 0.0f, std::sin(radians / 2), std::cos(radians / 2)};
    d.scale = {1.0f, 1.0f, 1.0f, 0.0f};
    d.perspective = {0.0f, 0.0f, 0.0f, 1.0f};
    d.translation = {0.0f, 0.0f, 0.0f, 1.0f};
    d.valid = 1;
    return d;
}

TEST(InterpolateDecomposedTest, SlerpHalfwayBetweenNoTurnAndAQuarterTurnIsAnEighthTurn) {
    const auto d = Prism::interpolateDecomposed(rotationAboutZ(0.0f), rotationAboutZ(float(M_PI / 2)), 0.5f, false,
                                                true, false, false, false, true);
    // sin and cos of 22.5 degrees.
    EXPECT_NEAR(d.rotation[2], 0.38268343f, 1e-6f);
    EXPECT_NEAR(d.rotation[3], 0.92387953f, 1e-6f);
    EXPECT_EQ(d.rotation[0], 0.0f);
    EXPECT_TRUE(d.valid);
}

TEST(InterpolateDecomposedTest, BothSignsOfTheSameRotationTakeTheShortWay) {
    const DecomposedTransform from = rotationAboutZ(0.3f);
    DecomposedTransform to = rotationAboutZ(1.2f);
    const auto direct = Prism::interpolateDecomposed(from, to, 0.25f, false, true, false, false, false, true);
    for (float& q : to.rotation) {
        q = -q;
    }
    const auto negated = Prism::interpolateDecomposed(from, to, 0.25f, false, true, false, false, false, true);
    EXPECT_EQ(direct.rotation, negated.rotation);
}

TEST(InterpolateDecomposedTest, PartsWithTheirFlagOffTakeTheCurrentValue) {
    DecomposedTransform a = rotationAboutZ(0.0f);
    DecomposedTransform b = rotationAboutZ(1.0f);
    a.translation = {0.0f, 0.0f, 0.0f, 7.0f};
    b.translation = {4.0f, 8.0f, 12.0f, 1.0f};
    a.scale = {1.0f, 1.0f, 1.0f, 0.0f};
    b.scale = {3.0f, 5.0f, 9.0f, 0.0f};
    const auto d = Prism::interpolateDecomposed(a, b, 0.25f, true, false, false, false, false, true);
    EXPECT_EQ(d.translation, (Vector4{1.0f, 2.0f, 3.0f, 7.0f}));
    EXPECT_EQ(d.scale, b.scale);
    EXPECT_EQ(d.rotation, b.rotation);
}

TEST(TransformStateTest, DefaultStateDecomposesAndInterpolatesNothing) {
    const TransformState state;
    EXPECT_FALSE(state.decomposed[0].valid);
    EXPECT_FALSE(state.decomposed[1].valid);
    EXPECT_TRUE(state.useDecomposition);
    EXPECT_FALSE(state.interpolatePosition);
    EXPECT_FALSE(state.matched);
}

struct PositionCase {
    const char* name;
    Vector4 lastStep;
    Vector4 step;
    bool interpolated;
};

class PositionModeTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionModeTest, AutomaticModeTellsStepsFromJumps) {
    const PositionCase& c = GetParam();
    TransformState state;
    state.lastTranslationDelta = c.lastStep;
    state.updatePositionMode(translation(0, 0, 0), translation(c.step[0], c.step[1], c.step[2]),
                             Prism::TransformModeAuto);
    EXPECT_EQ(bool(state.interpolatePosition), c.interpolated);
    EXPECT_EQ(state.lastTranslationDelta[0], c.step[0]);
    EXPECT_EQ(state.lastTranslationDelta[2], c.step[2]);
}

INSTANTIATE_TEST_SUITE_P(Steps, PositionModeTest,
                         testing::Values(PositionCase{"SameStep", {1, 0, 0, 0}, {1, 0, 0, 0}, true},
                                         PositionCase{"TwentyTimesTheLastStep", {1, 0, 0, 0}, {20, 0, 0, 0}, false},
                                         PositionCase{"SidewaysStep", {1, 0, 0, 0}, {0, 0, 6, 0}, false},
                                         PositionCase{"SmallSidewaysStep", {1, 0, 0, 0}, {0, 0, 1e-7f, 0}, true},
                                         PositionCase{"FirstStepAfterRest", {0, 0, 0, 0}, {0.001f, 0, 0, 0}, false},
                                         PositionCase{"TinyStepAfterRest", {0, 0, 0, 0}, {1e-6f, 0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformStateTest, FixedPositionModesClearTheLastStep) {
    TransformState state;
    state.lastTranslationDelta = {1, 2, 3, 0};
    state.updatePositionMode(translation(0, 0, 0), translation(100, 0, 0), Prism::TransformModeOn);
    EXPECT_TRUE(state.interpolatePosition);
    EXPECT_EQ(state.lastTranslationDelta, (Vector4{}));
    state.updatePositionMode(translation(0, 0, 0), translation(1, 0, 0), Prism::TransformModeOff);
    EXPECT_FALSE(state.interpolatePosition);
}

struct RotationCase {
    uint8_t rotation, scale, skew;
    bool interpolateRotation, interpolateScale, interpolateSkew;
};

class RotationModeTest : public testing::TestWithParam<RotationCase> {};

TEST_P(RotationModeTest, AutomaticScaleAndSkewFollowAutomaticRotationOnly) {
    const RotationCase& c = GetParam();
    TransformState state;
    const Matrix4 identity = Prism::identityMatrix();
    state.updateRotationModes(identity, identity, c.rotation, c.scale, c.skew);
    EXPECT_EQ(bool(state.interpolateRotation), c.interpolateRotation);
    EXPECT_EQ(bool(state.interpolateScale), c.interpolateScale);
    EXPECT_EQ(bool(state.interpolateSkew), c.interpolateSkew);
}

INSTANTIATE_TEST_SUITE_P(Modes, RotationModeTest,
                         testing::Values(RotationCase{1, 2, 2, true, false, false},
                                         RotationCase{2, 2, 2, true, true, true},
                                         RotationCase{2, 0, 1, true, false, true},
                                         RotationCase{0, 1, 2, false, true, false},
                                         RotationCase{0, 0, 0, false, false, false}));

TEST(TransformStateTest, PartsPathGivesThePreviousAndCurrentMatrixExactlyAtTheEnds) {
    Matrix4 previous = translation(1.0f, 2.0f, 3.0f);
    previous[0][1] = 0.25f;
    previous[2][3] = 0.125f;
    Matrix4 current = translation(5.0f, -7.0f, 0.5f);
    current[0][1] = -0.75f;
    current[2][3] = 0.875f;
    TransformState state;
    state.interpolatePosition = state.interpolateRotation = state.interpolatePerspective = 1;
    state.pushDecomposition(current, false);
    EXPECT_EQ(state.interpolate(0.0f, previous, current, true), previous);
    EXPECT_EQ(state.interpolate(1.0f, previous, current, true), current);
    const Matrix4 half = state.interpolate(0.5f, previous, current, true);
    EXPECT_EQ(half[3][0], 3.0f);
    EXPECT_EQ(half[0][1], -0.25f);
    EXPECT_EQ(half[2][3], 0.5f);
}

TEST(TransformStateTest, PushDecompositionAlternatesSlotsAndNeedsTwoValidOnes) {
    TransformState state;
    const Matrix4 a = translation(0, 0, 0);
    const Matrix4 b = translation(8, 0, 0);
    state.interpolatePosition = 1;
    state.pushDecomposition(a, true);
    EXPECT_EQ(state.currentSlot, 1);
    EXPECT_TRUE(state.decomposed[1].valid);
    state.pushDecomposition(b, true);
    EXPECT_EQ(state.currentSlot, 0);
    EXPECT_TRUE(state.decomposed[0].valid && state.decomposed[1].valid);
    const Matrix4 half = state.interpolate(0.5f, a, b, true);
    EXPECT_EQ(half[3][0], 4.0f);
    state.pushDecomposition(b, false);
    EXPECT_FALSE(state.useDecomposition);
    EXPECT_FALSE(state.decomposed[state.currentSlot].valid);
}

TEST(TransformStateTest, AChangeOfMirroringInterpolatesWithoutSpinning) {
    Matrix4 mirrored = Prism::identityMatrix();
    mirrored[0][0] = -1.0f;
    const Matrix4 plain = Prism::identityMatrix();
    TransformState state;
    state.interpolateRotation = state.interpolateScale = 1;
    state.pushDecomposition(mirrored, true);
    state.pushDecomposition(plain, true);
    // The half turn about x found by the fix-up leaves rows 1 and 2 where they are; without it
    // the object would turn a quarter about x halfway.
    const Matrix4 half = state.interpolate(0.5f, mirrored, plain, true);
    Matrix4 expected = Prism::identityMatrix();
    expected[0][0] = 0.0f;
    expectNear(half, expected, 1e-6f);
    expectNear(state.interpolate(0.0f, mirrored, plain, true), mirrored, 1e-6f);
}

TEST(MatrixInterpolationTest, LerpAndDistance) {
    const Matrix4 a = translation(0, 0, 0);
    const Matrix4 b = translation(2, -4, 6);
    EXPECT_EQ(Prism::lerpMatrix(a, b, 0.5f)[3], (Vector4{1, -2, 3, 1}));
    EXPECT_EQ(Prism::matrixDistance(a, b), 12.0f);
    const Vector4 angles = Prism::vectorAcos({1.0f, 0.0f, -1.0f, 0.5f});
    EXPECT_EQ(angles[0], 0.0f);
    EXPECT_NEAR(angles[2], float(M_PI), 1e-6f);
    EXPECT_EQ(Prism::vectorSin({0.0f, 0.0f, 0.0f, 0.0f})[1], 0.0f);
}

}  // namespace
}  // namespace prism_test
