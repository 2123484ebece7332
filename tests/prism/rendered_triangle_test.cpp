// A triangle of a display list through the vertex pass and the raster pass: the vertex pass
// leaves native screen pixels, which the raster stage must place as such, so the triangle covers
// its own pixels and leaves the rest of its bounding box alone.

#include <gtest/gtest.h>

#include "rendered_frame_fixture.h"

namespace prism_test {
namespace {

constexpr uint32_t kTriangleViewport = 0x2000;
constexpr uint32_t kTriangleProjection = 0x2100;
constexpr uint32_t kTriangleModelView = 0x2200;
constexpr uint32_t kTriangleVertices = 0x30000;
constexpr uint32_t kTrianglePrimColor = 0xC83850FF;

using RenderedTriangleTest = RenderedFrameTest;

// The viewport (scale 160, 120 and translation 160, 120 pixels) and the projection (model units
// over 128) put model (0, 0), (64, 0) and (0, 64) at the pixels (160, 120), (240, 120) and
// (160, 60): a right triangle whose hypotenuse halves the box 160..240 x 60..120.
TEST_F(RenderedTriangleTest, CoversItsOwnPixelsAndLeavesTheRestOfItsBoundingBoxClear) {
    writeHalfwords(kTriangleViewport, {640, 480, 512, 0, 640, 480, 512, 0});
    Prism::Matrix4 projection = Prism::identityMatrix();
    projection[0][0] = projection[1][1] = projection[2][2] = 1.0f / 128;
    writeFixedMatrix(kTriangleProjection, projection);
    writeFixedMatrix(kTriangleModelView, Prism::identityMatrix());
    writeVertex(kTriangleVertices + 0, 0, 0, 0);
    writeVertex(kTriangleVertices + 16, 64, 0, 0);
    writeVertex(kTriangleVertices + 32, 0, 64, 0);
    Prism::Workload& workload = interpret({gSetCImg(0, 2, kWidth, kColorImage),
                                           {0xDC080008, kTriangleViewport},
                                           gMtx(0x07, kTriangleProjection),
                                           gMtx(0x03, kTriangleModelView),
                                           gGeometryMode(0, 0),       // no culling, shading or depth
                                           {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                                           {0xEF0000F0, 0x00000000},  // one cycle, no dither, blending or depth
                                           {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha from the primitive colour
                                           {0xFA000000, kTrianglePrimColor},
                                           gVtx(3, 0, kTriangleVertices),
                                           gTri1(0, 1, 2),
                                           gEndDL()});
    ASSERT_EQ(workload.framebufferPairs.size(), 1u);
    ASSERT_EQ(workload.framebufferPairs[0].drawCallCount, 1u);
    clearTarget();
    render(workload);
    ASSERT_EQ(renderer->draws().size(), 1u);
    ASSERT_EQ(renderer->draws()[0].kind, Prism::RendererDrawKind::Triangles);

    const std::vector<Pixel> pixels = readPixels();
    const Pixel prim{0xC8, 0x38, 0x50, 0xFF};
    const Pixel clear{0, 0, 0, 0};
    uint32_t inside = 0;
    uint32_t outside = 0;
    uint32_t wrong = 0;
    // Pixel centres within a tenth of a pixel's reach of an edge may go either way.
    constexpr float kEdge = 0.02f;
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const float cx = float(x) + 0.5f;
            const float cy = float(y) + 0.5f;
            const float diagonal = (cx - 160.0f) / 80.0f + (120.0f - cy) / 60.0f;
            const bool inBox = cx > 160.0f && cx < 240.0f && cy > 60.0f && cy < 120.0f;
            const bool covered = inBox && cx > 161.0f && cy < 119.0f && diagonal < 1.0f - kEdge;
            const bool uncovered = !inBox || diagonal > 1.0f + kEdge;
            if (!covered && !uncovered) {
                continue;
            }
            (covered ? inside : outside) += inBox ? 1 : 0;
            const Pixel& p = pixels[y * kWidth + x];
            if (p != (covered ? prim : clear) && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]) << " " << int(p[3]);
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(inside, 2000u);
    EXPECT_GT(outside, 2000u);
}

}  // namespace
}  // namespace prism_test
