// Texture rectangles through the framebuffer renderer: a 4 x 4 texture of distinct texels is
// loaded from guest RAM, decoded by the texture cache and drawn at 1:1 in 1-cycle and in copy
// mode, at half a texel per pixel, and bilinearly filtered. Every pixel's texel is worked out by
// hand, and no pixel is left out of the comparison: at one texel per pixel the console samples
// each pixel at its upper-left corner, so the first column shows texel 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "rendered_frame_fixture.h"

namespace prism_test {
namespace {

constexpr uint32_t kTexture = 0x30000;
constexpr uint32_t kTextureTexels = 4;

// The texels' 5-bit channels, distinct per texel and per channel.
uint32_t red5(int s) { return 2 + 8 * s; }
uint32_t green5(int t) { return 1 + 8 * t; }
uint32_t blue5(int s, int t) { return 4 + 3 * s + 5 * t; }
uint8_t widen5(uint32_t v) { return uint8_t((v << 3) | (v >> 2)); }

// The decoded texel: 5-bit channels widened by repeating their top bits, alpha bit set.
Pixel decodedTexel(int s, int t) { return {widen5(red5(s)), widen5(green5(t)), widen5(blue5(s, t)), 255}; }

void append(Commands& list, const Commands& more) { list.insert(list.end(), more.begin(), more.end()); }

// A 4 x 4 RGBA 16-bit texture from guest RAM into tile 0, wrapping every four texels.
Commands loadTexture(uint32_t physical) {
    return {{0xFD100003, physical},     // texture image: RGBA 16-bit, 4 wide
            {0xF5100000, 0x07000000},   // load tile
            {0xE6000000, 0},            // load sync
            {0xF3000000, 0x0700F800},   // load block of 16 texels, one 64-bit word per line
            {0xE7000000, 0},            // pipe sync
            {0xF5100200, 0x00008020},   // tile 0: RGBA 16-bit, one word per line, masks 2 (wrap at 4)
            {0xF2000000, 0x0000C00C}};  // tile size 0, 0 - 3, 3
}

// A texture rectangle from (left, top) to (right, bottom) in 10.2, starting at (s, t) in 10.5 with
// steps (dsdx, dtdy) in 5.10.
Commands textureRectangle(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t s, uint32_t t,
                          uint32_t dsdx, uint32_t dtdy) {
    return {{0xE4000000 | (right << 12) | bottom, (left << 12) | top},
            {0xE1000000, (s << 16) | t},
            {0xF1000000, (dsdx << 16) | dtdy}};
}

class RenderedTextureTest : public RenderedFrameTest {
protected:
    void SetUp() override {
        RenderedFrameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (uint32_t t = 0; t < kTextureTexels; t++) {
            for (uint32_t s = 0; s < kTextureTexels; s++) {
                const uint32_t value = (red5(s) << 11) | (green5(t) << 6) | (blue5(s, t) << 1) | 1;
                ram.mem().set_u16(guest(kTexture + (t * kTextureTexels + s) * 2), uint16_t(value));
            }
        }
    }

    // The colour image, the scissor, the cycle and filter, and TEXEL0 straight through.
    static Commands start(uint32_t otherModeH) {
        return {gSetCImg(0, 2, kWidth, kColorImage),
                {0xED000000, 0x005003C0},  // scissor 0, 0 - 320, 240
                {0xEF000000 | otherModeH, 0x00000000},
                {0xFCFFFFFF, 0xFFFCF279}};  // colour and alpha straight from TEXEL0
    }

    static Commands withTexture(uint32_t otherModeH, const Commands& rectangles) {
        Commands list = start(otherModeH);
        append(list, loadTexture(kTexture));
        append(list, rectangles);
        list.push_back(gEndDL());
        return list;
    }

    std::vector<Pixel> draw(const Commands& commands) {
        Prism::Workload& workload = interpret(commands);
        clearTarget();
        render(workload);
        return readPixels();
    }
};

struct RectangleCase {
    const char* name;
    uint32_t otherModeH;
    Commands rectangle;
    // The texel each pixel column (and row) from the rectangle's corner reads, worked out by hand;
    // the rectangle covers 8 x 8 pixels at (40, 30).
    std::array<int, 8> texels;
};

class TextureRectangleTest : public RenderedTextureTest, public testing::WithParamInterface<RectangleCase> {};

TEST_P(TextureRectangleTest, EveryPixelShowsItsTexel) {
    const RectangleCase& k = GetParam();
    const std::vector<Pixel> pixels = draw(withTexture(k.otherModeH, k.rectangle));
    const Pixel background{0, 0, 0, 0};
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
        for (uint32_t x = 0; x < kWidth; x++) {
            const bool inside = x >= 40 && x < 48 && y >= 30 && y < 38;
            const Pixel want = inside ? decodedTexel(k.texels[x - 40], k.texels[y - 30]) : background;
            const Pixel& got = pixels[y * kWidth + x];
            if (got != want && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(got[0]) << " " << int(got[1]) << " "
                              << int(got[2]) << " " << int(got[3]) << ", expected " << int(want[0]) << " "
                              << int(want[1]) << " " << int(want[2]) << " " << int(want[3]);
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, TextureRectangleTest,
                         testing::Values(
                             // 1-cycle: the lower-right corner is exclusive, one texel per pixel (1.0 in 5.10).
                             RectangleCase{"OneCycleOneToOne",
                                           0x0000F0,
                                           textureRectangle(160, 120, 192, 152, 0, 0, 0x400, 0x400),
                                           {0, 1, 2, 3, 0, 1, 2, 3}},
                             // Copy mode: the corner is inclusive and the step is four texels per pixel clock.
                             RectangleCase{"CopyOneToOne",
                                           0x2000F0,
                                           textureRectangle(160, 120, 188, 148, 0, 0, 0x1000, 0x400),
                                           {0, 1, 2, 3, 0, 1, 2, 3}},
                             // Half a texel per pixel: each texel over two pixels.
                             RectangleCase{"OneCycleHalfStep",
                                           0x0000F0,
                                           textureRectangle(160, 120, 192, 152, 0, 0, 0x200, 0x200),
                                           {0, 0, 1, 1, 2, 2, 3, 3}},
                             // Starting at texel 1 and wrapping after texel 3.
                             RectangleCase{"OneCycleFromTexelOne",
                                           0x0000F0,
                                           textureRectangle(160, 120, 192, 152, 32, 32, 0x400, 0x400),
                                           {1, 2, 3, 0, 1, 2, 3, 0}}),
                         [](const testing::TestParamInfo<RectangleCase>& info) {
                             return std::string(info.param.name);
                         });

// A second 4 x 4 texture of other texels, its channels those of the first permuted, loaded into
// tile 1 at TMEM word 0x40.
constexpr uint32_t kSecondTexture = 0x30100;

Pixel decodedSecondTexel(int s, int t) { return {widen5(blue5(s, t)), widen5(red5(s)), widen5(green5(t)), 255}; }

Commands loadSecondTexture() {
    return {{0xFD100003, kSecondTexture}, {0xF5100040, 0x07000000}, {0xE6000000, 0},
            {0xF3000000, 0x0700F800},     {0xE7000000, 0},          {0xF5100240, 0x01008020},
            {0xF2000000, 0x0100C00C}};
}

// One 2-cycle rectangle whose draw has two tiles of two textures: the first cycle's D is TEXEL0,
// the first tile's texels, or TEXEL1, the second's, each from the texture bound at its own place;
// the second cycle passes COMBINED on. (In 1-cycle mode a draw samples one tile.)
TEST_F(RenderedTextureTest, EachTileOfADrawShowsItsOwnTexture) {
    for (uint32_t t = 0; t < kTextureTexels; t++) {
        for (uint32_t s = 0; s < kTextureTexels; s++) {
            const uint32_t value = (blue5(s, t) << 11) | (red5(s) << 6) | (green5(t) << 1) | 1;
            ram.mem().set_u16(guest(kSecondTexture + (t * kTextureTexels + s) * 2), uint16_t(value));
        }
    }
    const struct {
        const char* name;
        uint32_t combinerHigh;  // the first cycle's D in colour and alpha, TEXEL0 or TEXEL1; every other input 0
        Pixel (*texel)(int, int);
    } cases[] = {{"TEXEL0", 0xFFFCF238, decodedTexel}, {"TEXEL1", 0xFFFD7438, decodedSecondTexel}};
    for (const auto& c : cases) {
        Commands list = start(0x1000F0);
        list.back() = {0xFCFFFFFF, c.combinerHigh};
        append(list, loadTexture(kTexture));
        append(list, loadSecondTexture());
        append(list, textureRectangle(160, 120, 192, 152, 0, 0, 0x400, 0x400));
        list.push_back(gEndDL());
        const std::vector<Pixel> pixels = draw(list);
        uint32_t wrong = 0;
        for (uint32_t y = 30; y < 38; y++) {
            for (uint32_t x = 40; x < 48; x++) {
                const Pixel want = c.texel(int(x - 40) % 4, int(y - 30) % 4);
                const Pixel& got = pixels[y * kWidth + x];
                if (got != want && wrong++ < 4) {
                    ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " is " << int(got[0]) << " "
                                  << int(got[1]) << " " << int(got[2]) << ", expected " << int(want[0]) << " "
                                  << int(want[1]) << " " << int(want[2]);
                }
            }
        }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

// The console's bilinear filter blends three texels of the 2 x 2 block with 5-bit fractions: the
// upper-left triangle from T00, the lower-right one from T11. Two 1-cycle rectangles of 2 x 1
// pixels at one texel per pixel: one starting at fractions (16, 8) of 32, one at (24, 16).
TEST_F(RenderedTextureTest, BilinearFilteringBlendsThreeTexels) {
    const Commands upper = textureRectangle(160, 120, 168, 124, 16, 8, 0x400, 0x400);
    const Commands lower = textureRectangle(240, 120, 248, 124, 24, 16, 0x400, 0x400);
    Commands rectangles = upper;
    rectangles.insert(rectangles.end(), lower.begin(), lower.end());
    const std::vector<Pixel> pixels = draw(withTexture(0x0020F0, rectangles));
    // Widened texels: red by s 16, 82, 148; green by t 8, 74; blue (0,0) 33, (1,0) 57, (2,0) 82,
    // (0,1) 74, (1,1) 99.
    // (40, 30), s 0.5, t 0.25: T00 (16, 8, 33), T10 (82, 8, 57), T01 (16, 74, 74);
    //   r 16 + (16 x 66 + 8 x 0 + 16) >> 5 = 49; g 8 + (16 x 0 + 8 x 66 + 16) >> 5 = 25;
    //   b 33 + (16 x 24 + 8 x 41 + 16) >> 5 = 55.
    // (41, 30), s 1.5: T00 (82, 8, 57), T10 (148, 8, 82), T01 (82, 74, 99);
    //   r 82 + (16 x 66 + 16) >> 5 = 115; g 8 + (8 x 66 + 16) >> 5 = 25; b 57 + (16 x 25 + 8 x 42 + 16) >> 5 = 80.
    // (60, 30), s 0.75, t 0.5, the lower-right triangle: T11 (82, 74, 99), T01 (16, 74, 74), T10 (82, 8, 57);
    //   r 82 + (8 x -66 + 16 x 0 + 16) >> 5 = 66; g 74 + (8 x 0 + 16 x -66 + 16) >> 5 = 41;
    //   b 99 + (8 x -25 + 16 x -42 + 16) >> 5 = 72.
    const struct {
        uint32_t x;
        Pixel want;
    } cases[] = {{40, {49, 25, 55, 255}}, {41, {115, 25, 80, 255}}, {60, {66, 41, 72, 255}}};
    for (const auto& c : cases) {
        const Pixel& got = pixels[30 * kWidth + c.x];
        EXPECT_EQ(got, c.want) << "pixel " << c.x << ",30 is " << int(got[0]) << " " << int(got[1]) << " "
                               << int(got[2]) << " " << int(got[3]);
    }
}

// Full sync hands each draw call's description to the shader cache, which builds a specialised
// program for it: the next frame draws every draw call with its own program, and the picture is
// the ubershader's to the bit. A bilinear and a point-sampled rectangle, two descriptions.
TEST_F(RenderedTextureTest, SpecialisedProgramsBuiltFromFullSyncDrawTheUbershadersPicture) {
    Commands rectangles = textureRectangle(160, 120, 176, 136, 16, 8, 0x400, 0x400);
    append(rectangles, {{0xEF000000 | 0x0000F0, 0}});
    append(rectangles, textureRectangle(240, 120, 272, 152, 0, 0, 0x200, 0x200));
    const Commands list = withTexture(0x0020F0, rectangles);
    const std::vector<Pixel> ubershaderPixels = draw(list);

    Prism::Workload& workload = interpret(list);
    ASSERT_EQ(workload.shaderDescriptions.size(), 2u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto built = [&] {
        return std::all_of(workload.shaderDescriptions.begin(), workload.shaderDescriptions.end(),
                           [&](const Prism::ShaderDescription& d) { return shaderCache->getGPUShader(d) != nullptr; });
    };
    while (!built() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(built()) << "the cache built no specialised program for the frame's descriptions";

    ubershadersOnly = false;
    clearTarget();
    render(workload);
    ASSERT_EQ(renderer->draws().size(), 2u);
    for (const Prism::RendererDraw& draw : renderer->draws()) {
        const Prism::RasterShader* specialised = shaderCache->getGPUShader(draw.renderParams);
        ASSERT_NE(specialised, nullptr);
        EXPECT_EQ(draw.pipeline, specialised->pipeline.get());
    }
    const std::vector<Pixel> specialisedPixels = readPixels();
    EXPECT_NE(std::count(ubershaderPixels.begin(), ubershaderPixels.end(), Pixel{0, 0, 0, 0}),
              static_cast<std::ptrdiff_t>(ubershaderPixels.size()));
    uint32_t differing = 0;
    for (size_t i = 0; i < ubershaderPixels.size(); i++) {
        if (specialisedPixels[i] != ubershaderPixels[i] && differing++ < 8) {
            ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << " differs";
        }
    }
    EXPECT_EQ(differing, 0u);
}

// Many textures: 100 rectangles of 8 x 8 pixels in a grid of 10 x 10, each with a texture of its
// own, all of one texel value; each rectangle is bound with a texture set of its own.
constexpr uint32_t kManyTextures = 100;
constexpr uint32_t kManyTexturesAt = 0x40000;

uint32_t gridLeft(uint32_t k) { return 8 + (k % 10) * 24; }
uint32_t gridTop(uint32_t k) { return 8 + (k / 10) * 20; }

// The 16-bit texel of texture k of `frame`: distinct over 10,000 textures, alpha bit set.
uint16_t manyTexel(uint32_t frame, uint32_t k) { return uint16_t(((frame * kManyTextures + k + 1) << 1) | 1); }

Pixel decoded(uint16_t texel) {
    return {widen5(texel >> 11), widen5((texel >> 6) & 31), widen5((texel >> 1) & 31), 255};
}

class ManyTexturesTest : public RenderedTextureTest {
protected:
    // Writes the frame's textures and draws them; every pixel of each rectangle must show its
    // texture, every pixel around them the cleared target.
    void drawFrame(uint32_t frame) {
        Commands list = start(0x0000F0);
        for (uint32_t k = 0; k < kManyTextures; k++) {
            const uint32_t address = kManyTexturesAt + k * 32;
            for (uint32_t i = 0; i < 16; i++) {
                ram.mem().set_u16(guest(address + i * 2), manyTexel(frame, k));
            }
            append(list, loadTexture(address));
            const uint32_t x = gridLeft(k) * 4, y = gridTop(k) * 4;
            append(list, textureRectangle(x, y, x + 32, y + 32, 0, 0, 0x400, 0x400));
        }
        list.push_back(gEndDL());
        const std::vector<Pixel> pixels = draw(list);
        std::vector<Pixel> want(kWidth * kHeight, Pixel{0, 0, 0, 0});
        for (uint32_t k = 0; k < kManyTextures; k++) {
            for (uint32_t y = gridTop(k); y < gridTop(k) + 8; y++) {
                for (uint32_t x = gridLeft(k); x < gridLeft(k) + 8; x++) {
                    want[y * kWidth + x] = decoded(manyTexel(frame, k));
                }
            }
        }
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < kWidth * kHeight; i++) {
            if (pixels[i] != want[i] && wrong++ < 4) {
                ADD_FAILURE() << "frame " << frame << ", pixel " << i % kWidth << "," << i / kWidth << " is "
                              << int(pixels[i][0]) << " " << int(pixels[i][1]) << " " << int(pixels[i][2])
                              << ", expected " << int(want[i][0]) << " " << int(want[i][1]) << " " << int(want[i][2]);
            }
        }
        EXPECT_EQ(wrong, 0u) << "frame " << frame;
    }
};

TEST_F(ManyTexturesTest, AHundredTexturesInOneFrameEachShowTheirOwn) {
    drawFrame(0);
    EXPECT_EQ(renderer->texturePairs().pairs().size(), kManyTextures);
}

// The same frame drawn again keeps every draw's set as it was written: no place is written, and
// every rectangle still shows its texture. Each draw's two places hold its one texture.
TEST_F(ManyTexturesTest, AFrameDrawnAgainWritesNoTexturePlace) {
    drawFrame(0);
    EXPECT_EQ(renderer->texturePlacesWritten(), 2 * kManyTextures);
    drawFrame(0);
    EXPECT_EQ(renderer->texturePlacesWritten(), 0u);
    EXPECT_EQ(renderer->texturePairSetCount(), kManyTextures);
}

// 100 new textures in each of 100 frames: the cache evicts those unused for 8 frames, so it and
// the renderer's texture sets, one per rectangle, are rewritten rather than added to, and every
// frame still shows its own.
TEST_F(ManyTexturesTest, TenThousandTexturesOverASessionStayInBoundedMemory) {
    constexpr uint32_t kFrames = 100;
    constexpr uint32_t kLiveFrames = 10;  // the 8 frames a texture used once is kept, and the two drawing
    for (uint32_t frame = 0; frame < kFrames; frame++) {
        drawFrame(frame);
        ASSERT_FALSE(HasFailure()) << "frame " << frame;
        EXPECT_LE(textureUploads->knownCount(), kLiveFrames * kManyTextures) << "frame " << frame;
        EXPECT_LE(renderer->textureCount(), kLiveFrames * kManyTextures) << "frame " << frame;
        EXPECT_EQ(textureCache->evictedCount(), 0u) << "frame " << frame;
        EXPECT_EQ(renderer->texturePairSetCount(), kManyTextures) << "frame " << frame;
    }
}

}  // namespace
}  // namespace prism_test
