// Quarter-pixel rectangles and the console's fixed-point matrices.

#include <gtest/gtest.h>

#include <climits>

#include "prism/matrix.h"
#include "prism/subpixel_rect.h"
#include "test_support/guest_ram.h"

namespace prism_test {
namespace {

using Prism::SubpixelRect;

TEST(SubpixelRectTest, TheEmptyValueMergesToTheOtherAndIntersectsToItself) {
    const SubpixelRect empty;
    EXPECT_EQ(empty, (SubpixelRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
    EXPECT_EQ(SubpixelRect::makeEmpty(), empty);
    SubpixelRect merged;
    merged.merge({4, 8, 40, 80});
    EXPECT_EQ(merged, (SubpixelRect{4, 8, 40, 80}));
    EXPECT_EQ(merged.intersection(empty), empty);
    EXPECT_EQ(empty.intersection(merged), empty);
    merged.reset();
    EXPECT_EQ(merged, empty);
}

struct EdgeCase {
    int32_t edge;
    bool ceil;
    int pixels;
};

class SubpixelRectEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(SubpixelRectEdgeTest, EdgesRoundTowardsMinusInfinityOrUp) {
    const EdgeCase& c = GetParam();
    const SubpixelRect rect{c.edge, c.edge, c.edge, c.edge};
    EXPECT_EQ(rect.left(c.ceil), c.pixels);
    EXPECT_EQ(rect.top(c.ceil), c.pixels);
    EXPECT_EQ(rect.right(c.ceil), c.pixels);
    EXPECT_EQ(rect.bottom(c.ceil), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Edges, SubpixelRectEdgeTest,
                         testing::Values(EdgeCase{-1, false, -1}, EdgeCase{-1, true, 0}, EdgeCase{5, true, 2},
                                         EdgeCase{5, false, 1}, EdgeCase{8, true, 2}, EdgeCase{-5, false, -2},
                                         EdgeCase{INT32_MAX, true, INT32_MAX / 4 + 1},
                                         EdgeCase{INT32_MIN, false, INT32_MIN / 4}));

TEST(SubpixelRectTest, NullEmptyAndContainment) {
    EXPECT_TRUE(SubpixelRect().isEmpty());
    EXPECT_TRUE(SubpixelRect().isNull());
    const SubpixelRect zeroWidth{8, 0, 8, 40};
    EXPECT_FALSE(zeroWidth.isNull());
    EXPECT_TRUE(zeroWidth.isEmpty());
    const SubpixelRect outer{0, 0, 40, 40};
    EXPECT_TRUE(outer.contains({4, 4, 40, 40}));
    EXPECT_FALSE(outer.contains({4, 4, 41, 40}));
    EXPECT_TRUE(outer.containsPoint(40, 0));
    EXPECT_FALSE(outer.containsPoint(41, 0));
    EXPECT_FALSE(SubpixelRect(10, 0, 9, 40).containsPoint(9, 0));
    EXPECT_EQ(outer.width(false, false), 10);
    EXPECT_EQ(SubpixelRect(1, 2, 5, 9).width(true, true), 1);
    EXPECT_EQ(SubpixelRect(1, 2, 5, 9).height(false, true), 3);
}

struct ScaleCase {
    SubpixelRect rect;
    float sx, sy;
    SubpixelRect scaled;
};

class SubpixelRectScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(SubpixelRectScaleTest, ScaledRectangleLiesOnWholePixelsAndCoversTheTouchedOnes) {
    EXPECT_EQ(GetParam().rect.scaled(GetParam().sx, GetParam().sy), GetParam().scaled);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SubpixelRectScaleTest,
    testing::Values(ScaleCase{{1, 1, 5, 5}, 2.0f, 2.0f, {0, 0, 16, 16}},
                    ScaleCase{{0, 0, 1280, 960}, 1.5f, 1.5f, {0, 0, 1920, 1440}},
                    ScaleCase{{-3, 6, 7, 9}, 3.0f, 0.5f, {-12, 0, 24, 8}},
                    ScaleCase{
                        {}, 2.0f, 2.0f, {INT32_MAX / 4 * 4, INT32_MAX / 4 * 4, INT32_MIN / 4 * 4, INT32_MIN / 4 * 4}}));

class FixedMatrixTest : public testing::Test {
protected:
    static constexpr uint32_t kAddress = 0x80100000u;
    void writeElement(uint32_t k, uint16_t integer, uint16_t fraction) {
        ram.mem().set_u16(kAddress + 2 * k, integer);
        ram.mem().set_u16(kAddress + 32 + 2 * k, fraction);
    }
    test_support::GuestRam ram;
};

TEST_F(FixedMatrixTest, IntegerAndFractionHalvesFormSigned16Dot16) {
    const uint16_t parts[16][2] = {{0xFFFF, 0x8000}, {0x0001, 0x4000}, {0x7FFF, 0xFFFF}, {0x8000, 0x0000},
                                   {0x0000, 0x0001}, {0xFFFE, 0x0000}, {0x0003, 0xC000}, {0x0010, 0x0100},
                                   {0x1234, 0x5678}, {0xFFFF, 0xFFFF}, {0x0000, 0x0000}, {0x0002, 0x8000},
                                   {0xF000, 0x1000}, {0x0100, 0x0010}, {0x00FF, 0xFF00}, {0x4000, 0x0002}};
    for (uint32_t k = 0; k < 16; k++) {
        writeElement(k, parts[k][0], parts[k][1]);
    }
    const Prism::Matrix4 m = Prism::fixedMatrixToFloat(ram.mem(), kAddress);
    EXPECT_EQ(m[0][0], -0.5f);
    for (uint32_t k = 0; k < 16; k++) {
        const int32_t fixed = int32_t(uint32_t(parts[k][0]) << 16 | parts[k][1]);
        EXPECT_EQ(m[k / 4][k % 4], float(fixed) * 0x1p-16f) << "element " << k;
    }
}

TEST(FixedMatrixElementTest, IntegerOrFractionHalfReplacesOnePart) {
    Prism::Matrix4 m = Prism::identityMatrix();
    m[1][2] = 0.25f;
    m[3][0] = 3.0f;
    Prism::setMatrixElementInteger(m, 1, 2, 1);
    Prism::setMatrixElementFraction(m, 3, 0, 0x8000);
    EXPECT_EQ(m[1][2], 1.25f);
    EXPECT_EQ(m[3][0], 3.5f);
}

}  // namespace
}  // namespace prism_test
