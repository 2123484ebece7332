// Splitting a loaded projection into view and projection estimates, and the camera helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "prism/render/projection_estimates.h"

namespace prism_test {
namespace {

using Prism::Matrix4;

Matrix4 perspective(float n, float f, float focalX, float focalY) {
    Matrix4 p = Prism::zeroMatrix();
    p[0][0] = focalX;
    p[1][1] = focalY;
    p[2][2] = -(f + n) / (f - n);
    p[2][3] = -1.0f;
    p[3][2] = -2.0f * f * n / (f - n);
    return p;
}

// A rigid camera: a rotation by yaw and pitch, then a translation.
Matrix4 view(float yaw, float pitch, float x, float y, float z) {
    Matrix4 rotationY = Prism::identityMatrix();
    rotationY[0] = {std::cos(yaw), 0.0f, std::sin(yaw), 0.0f};
    rotationY[2] = {-std::sin(yaw), 0.0f, std::cos(yaw), 0.0f};
    Matrix4 rotationX = Prism::identityMatrix();
    rotationX[1] = {0.0f, std::cos(pitch), -std::sin(pitch), 0.0f};
    rotationX[2] = {0.0f, std::sin(pitch), std::cos(pitch), 0.0f};
    Matrix4 v = Prism::multiply(rotationY, rotationX);
    v[3] = {x, y, z, 1.0f};
    return v;
}

void expectNear(const Matrix4& a, const Matrix4& b) {
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            EXPECT_NEAR(a[r][c], b[r][c], 1e-4f * std::max(1.0f, std::fabs(b[r][c]))) << r << "," << c;
        }
    }
}

struct SplitCase {
    const char* name;
    float yaw, pitch;
};

class SplitProjectionTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitProjectionTest, ViewTimesProjectionGivesBackTheMatrix) {
    const Matrix4 v = view(GetParam().yaw, GetParam().pitch, 12.0f, -3.0f, 40.0f);
    const Matrix4 p = perspective(10.0f, 5000.0f, 1.2f, 1.6f);
    const Matrix4 m = Prism::multiply(v, p);
    ASSERT_TRUE(Prism::projectionIncludesView(m));
    Matrix4 viewEstimate, projectionEstimate;
    Prism::splitProjection(m, viewEstimate, projectionEstimate);
    expectNear(Prism::multiply(viewEstimate, projectionEstimate), m);
    expectNear(viewEstimate, v);
    expectNear(projectionEstimate, p);
}

// A camera whose forward axis has no x component (here looking straight along z) splits as
// well as any other.
INSTANTIATE_TEST_SUITE_P(Cameras, SplitProjectionTest,
                         testing::Values(SplitCase{"Turned", 0.7f, -0.3f}, SplitCase{"AlongZ", 0.0f, 0.0f},
                                         SplitCase{"Pitched", 0.0f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitProjectionFallbackTest, AMatrixThatCannotBeSplitStaysWhole) {
    Matrix4 m = Prism::multiply(view(0.2f, 0.1f, 1, 2, 3), perspective(1.0f, 100.0f, 1.0f, 1.0f));
    for (int r = 0; r < 4; r++) {
        m[r][0] = 0.0f;
    }
    Matrix4 v, p;
    Prism::splitProjection(m, v, p);
    EXPECT_EQ(v, Prism::identityMatrix());
    EXPECT_EQ(p, m);
}

TEST(ProjectionTest, PurePerspectiveAndOrthographicProjectionsHoldNoView) {
    EXPECT_FALSE(Prism::projectionIncludesView(perspective(1.0f, 10.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(Prism::projectionIncludesView(Prism::identityMatrix()));
}

TEST(ProjectionTest, NearFarAndFieldOfViewOfAStandardPerspective) {
    // Near 2 and far 10: (f + n) / (f - n) = 1.5 and 2fn / (f - n) = 5, both exact.
    const Matrix4 p = perspective(2.0f, 10.0f, 1.0f, 1.0f);
    EXPECT_EQ(Prism::projectionNearPlane(p), 2.0f);
    EXPECT_EQ(Prism::projectionFarPlane(p), 10.0f);
    EXPECT_EQ(Prism::projectionFovY(p), 2.0f * std::atan(1.0f));
    Matrix4 degenerate = Prism::zeroMatrix();
    degenerate[1][1] = 1.0f;
    degenerate[2][2] = 1.0f;
    EXPECT_EQ(Prism::projectionNearPlane(degenerate), 1e-5f);
    EXPECT_EQ(Prism::projectionFarPlane(degenerate), 1e-4f);
    EXPECT_EQ(Prism::projectionFovY(degenerate), 0.01f);
}

TEST(CameraHelpersTest, RotationsTranslationBarycentricAndRandom) {
    const auto y = Prism::affineRotationY(0.0f);
    EXPECT_EQ(y[0], (Prism::Vector4{1, 0, 0, 0}));
    const auto x = Prism::affineRotationX(float(M_PI / 2));
    EXPECT_EQ(x[1][2], -1.0f);
    EXPECT_EQ(x[2][1], 1.0f);
    EXPECT_EQ(Prism::translationMatrix({3, 4, 5, 9})[3], (Prism::Vector4{3, 4, 5, 1}));
    const auto uv = Prism::barycentricCoordinates({3.0f, 2.0f}, {1.0f, 1.0f}, {5.0f, 1.0f}, {1.0f, 5.0f});
    EXPECT_EQ(uv[0], 0.5f);
    EXPECT_EQ(uv[1], 0.25f);
    uint32_t state = 0;
    EXPECT_EQ(Prism::nextRandomFloat(state), float(1013904223u & 0xFFFFFF) / 16777216.0f);
    EXPECT_EQ(state, 1013904223u);
}

}  // namespace
}  // namespace prism_test
