// A one-cycle rectangle of the primitive colour (two triangles through the raster ubershader)
// lands on the pixels it covers and nowhere else.

#include <gtest/gtest.h>

#include "rendered_frame_fixture.h"

namespace prism_test {
namespace {

constexpr uint32_t kPrimColor = 0x30C090FF;  // multiples of 8: unchanged by 5-bit quantisation

using RenderedRectangleTest = RenderedFrameTest;

TEST_F(RenderedRectangleTest, AOneCycleRectangleCoversExactlyItsPixels) {
    Prism::Workload& workload = interpret({gSetCImg(0, 2, kWidth, kColorImage),
                                           {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                                           {0xEF0000F0, 0x00000000},  // one cycle, no dither, blending or depth
                                           {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha from the primitive colour
                                           {0xFA000000, kPrimColor},
                                           {0xF61E0168, 0x000A0078},  // 40, 30 - 120, 90; excludes the lower right
                                           gEndDL()});
    ASSERT_EQ(workload.framebufferPairs.size(), 1u);
    ASSERT_EQ(workload.framebufferPairs[0].drawCallCount, 1u);
    clearTarget();
    render(workload);
    ASSERT_EQ(renderer->draws().size(), 1u);
    EXPECT_EQ(renderer->draws()[0].kind, Prism::RendererDrawKind::Rectangles);

    const std::vector<Pixel> pixels = readPixels();
    const Pixel prim{0x30, 0xC0, 0x90, 0xFF};
    const Pixel background{0, 0, 0, 0};
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const Pixel& p = pixels[y * kWidth + x];
            const bool inside = x >= 40 && x < 120 && y >= 30 && y < 90;
            if (p != (inside ? prim : background) && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]) << " " << int(p[3]);
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace prism_test
