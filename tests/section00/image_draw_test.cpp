// The 2D image draw: the palette load, the clip against the screen's limits and the bands, word
// for word where the Part's worked cases give them.
#include "game/section00/image_draw.h"
#include "draw_targets.h"
#include "game/section00/addresses.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section00_fixture.h"

#include <unistd.h>

#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

using section00_test::kList;
constexpr std::uint32_t kPixels = 0x80250000;
constexpr std::uint32_t kPalette = 0x80260000;
constexpr std::size_t kBandWords = 22;

std::vector<int> layers;
void layer_begin(std::uint8_t*, guest_context*, std::uint32_t code) { layers.push_back(static_cast<int>(code)); }
void layer_end(std::uint8_t*, guest_context*, std::uint32_t code) { layers.push_back(-static_cast<int>(code)); }
bool drawn_translation(std::uint8_t*, guest_context*) { return true; }

struct Image {
    float x, y;
    std::int32_t width, height;
    float sx, sy;
    std::int16_t format;
};

class ImageDrawTest : public Section00Test {
protected:
    ImageDrawTest() {
        layers.clear();
        mem.set_u32(kDisplayListPointer, kList);
    }
    Words draw(const Image& image) {
        mem.set_u32(kDisplayListPointer, kList);
        ctx.f[12].fl = image.x;
        ctx.f[14].fl = image.y;
        call_with_stack(velm_draw_image,
                        {0, 0, static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                         bits(image.sx), bits(image.sy), kPixels, kPalette, static_cast<std::uint16_t>(image.format)});
        return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4);
    }
    // The words of band b of a 32-bit image (one look-up command before the bands).
    static Words band(const Words& w, std::size_t b) {
        return Words(w.begin() + 2 + kBandWords * b, w.begin() + 2 + kBandWords * (b + 1));
    }
};

TEST_F(ImageDrawTest, AFourBitImageLoadsItsPaletteAndSplitsIntoBandsOf1500Texels) {
    velm_native_widescreen_layer_begin.install(layer_begin);
    velm_native_widescreen_layer_end.install(layer_end);
    // 64 x 32 at (32, 48), scale 1: 1500 / 64 = 23 rows, then 9; tile line (65 / 2 + 7) / 8 = 4.
    const Words w = draw({32.0f, 48.0f, 64, 32, 1.0f, 1.0f, kImageIndexed4});
    const Words expected{// palette
                         0xE3001001, 0x00008000, 0xFD100000, kPalette, 0xE8000000, 0, 0xF5000100, 0x07000000,
                         0xE6000000, 0, 0xF0000000, 0x0703C000, 0xE7000000, 0,
                         // band 0: rows 0-22 on (32, 48)-(96, 71)
                         0xFD48001F, kPixels, 0xF5480800, 0x07000000, 0xE6000000, 0, 0xF4000000, 0x0708005C, 0xE7000000,
                         0, 0xF5400800, 0, 0xF2000000, 0x0010005C, 0xF2000000, 0x0010005C, 0xE418011C, 0x000800C0,
                         0xE1000000, 0, 0xF1000000, 0x04000400,
                         // band 1: rows 23-31 on (32, 71)-(96, 79.75)
                         0xFD48001F, kPixels, 0xF5480800, 0x07000000, 0xE6000000, 0, 0xF400005C, 0x07080080, 0xE7000000,
                         0, 0xF5400800, 0, 0xF200005C, 0x00100080, 0xF2000000, 0x00100024, 0xE418013F, 0x0008011C,
                         0xE1000000, 0, 0xF1000000, 0x04000400};
    EXPECT_EQ(w, expected);
    EXPECT_EQ(layers, (std::vector<int>{1, -1}));
}

TEST_F(ImageDrawTest, TheFormatChoosesTheImageAndTileWordsAndThePaletteSize) {
    // An 8-bit image 40 wide: line (41 + 7) / 8 = 6; a 32-bit one 64 wide: (130 + 7) / 8 = 17.
    Words w = draw({20.0f, 20.0f, 40, 10, 1.0f, 1.0f, kImageIndexed8});
    ASSERT_EQ(w.size(), 14 + kBandWords);
    EXPECT_EQ(w[11], 0x073FC000u) << "256 palette entries";
    EXPECT_EQ(Words(w.begin() + 14, w.begin() + 20),
              (Words{0xFD080027, kPixels, 0xF5080C00, 0x07000000, 0xE6000000, 0}));
    EXPECT_EQ(w[24], 0xF5080C00u);
    EXPECT_EQ(w[21], 0x070A0028u) << "the load counts texels";

    w = draw({20.0f, 20.0f, 64, 8, 1.0f, 1.0f, 2});
    ASSERT_EQ(w.size(), 2 + kBandWords) << "a 64 x 8 image fits one band";
    EXPECT_EQ(Words(w.begin(), w.begin() + 6), (Words{0xE3001001, 0, 0xFD18003F, kPixels, 0xF5182200, 0x07000000}));
    EXPECT_EQ(w[12], 0xF5182200u);
}

TEST_F(ImageDrawTest, TheClipSkipsColumnsAndRowsAndShortensAtTheLimits) {
    struct Case {
        Image image;
        std::uint32_t skip, rows_skipped, width, height;
        std::uint32_t left, top;  // 10.2
    };
    const Case cases[] = {
        {{0.0f, 10.0f, 64, 16, 1.0f, 1.0f, 2}, 2, 0, 62, 16, 8, 40},         // skips two columns, drawn from 2
        {{1.5f, 10.0f, 64, 16, 1.0f, 1.0f, 2}, 0, 0, 64, 16, 8, 40},         // skips none, drawn from 2
        {{3.0f, 10.0f, 32, 16, 2.0f, 2.0f, 2}, 0, 0, 32, 16, 12, 40},        // drawn at 3 though the limit is 4
        {{-10.0f, -5.0f, 64, 16, 2.0f, 2.0f, 2}, 7, 3, 57, 13, 8, 4},        // from (2, 1)
        {{300.0f, 230.0f, 64, 32, 1.0f, 1.0f, 2}, 0, 0, 28, 14, 1200, 920},  // ends at 328 and 244
        {{400.0f, 10.0f, 16, 16, 1.0f, 1.0f, 2}, 0, 0, 0, 16, 1600, 40},     // wholly outside: empty rectangle
        {{-100.0f, 10.0f, 16, 16, 1.0f, 1.0f, 2}, 16, 0, 0, 16, 8, 40},      // skip limited to the width
    };
    for (const Case& c : cases) {
        const Words b = band(draw(c.image), 0);
        EXPECT_EQ(b[6], 0xF4000000u | (c.skip * 4) << 12 | c.rows_skipped * 4) << c.image.x;
        EXPECT_EQ(b[15], (c.width * 4) << 12 | c.height * 4) << c.image.x;
        EXPECT_EQ(b[17], c.left << 12 | c.top) << c.image.x;
    }
}

// A height of -0x40000001 read from a damaged image header: the clip leaves no rows and skips that
// many, and the first row's coordinate, -0x40000001 x 4, wraps to 0xFFFFFFFC as the console's does
// (its 12 bits 0xFFC), where the host's signed overflow is undefined.
TEST_F(ImageDrawTest, ADamagedNegativeHeightWrapsItsRowsAsTheConsoleDoes) {
    const Words b = band(draw({128.0f, 151.0f, 16, -0x40000001, 1.0f, 1.0f, 2}), 0);
    EXPECT_EQ(b[6], 0xF4000FFCu);
    EXPECT_EQ(b[7], 0x07040FFCu);
    EXPECT_EQ(b[15], 0x00040000u);
}

TEST_F(ImageDrawTest, ABandCountThatDividesTheHeightGivesEqualBands) {
    // 100 x 30: 15 rows a band, two bands; only the last one's lower edge is a quarter pixel short.
    const Words w = draw({10.0f, 10.0f, 100, 30, 1.0f, 1.0f, 2});
    ASSERT_EQ(w.size(), 2 + 2 * kBandWords);
    EXPECT_EQ(band(w, 0)[15], (100u * 4) << 12 | 60);
    EXPECT_EQ(band(w, 1)[15], (100u * 4) << 12 | 60);
    EXPECT_EQ(band(w, 0)[16], 0xE4000000u | (110u * 4) << 12 | 25 * 4);
    EXPECT_EQ(band(w, 1)[16], 0xE4000000u | (110u * 4) << 12 | (40 * 4 - 1));
    EXPECT_EQ(band(w, 1)[17], (10u * 4) << 12 | 25 * 4);
}

TEST_F(ImageDrawTest, TheScalesGiveTheTextureSteps) {
    EXPECT_EQ(band(draw({10.0f, 10.0f, 16, 16, 2.0f, 2.0f, 2}), 0)[21], 0x02000200u);
    EXPECT_EQ(band(draw({10.0f, 10.0f, 16, 16, 0.5f, 3.0f, 2}), 0)[21], 0x08000155u);
}

TEST_F(ImageDrawTest, ADrawnTranslationTakesThePlaceOfTheImage) {
    velm_native_localized_image_hook.install(drawn_translation);
    velm_native_widescreen_layer_begin.install(layer_begin);
    EXPECT_EQ(draw({32.0f, 48.0f, 64, 32, 1.0f, 1.0f, kImageIndexed4}), Words{});
    EXPECT_TRUE(layers.empty());
}

using ImageDrawDeathTest = ImageDrawTest;

TEST_F(ImageDrawDeathTest, AVisibleLineWiderThanABandStopsAtTheGamesBreak) {
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            draw({10.0f, 10.0f, 2000, 2, 0.1f, 1.0f, 2});
        },
        ::testing::ExitedWithCode(1), "Encountered break at original vram");
}

}  // namespace
