// The display list's modes, the PC menu's labels and window sizes, and the window icon: what needs
// no display.
#include "app/display_modes.h"
#include "app/window_icon.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using app::DisplayModeInfo;
using Modes = std::vector<DisplayModeInfo>;

TEST(DisplayModes, ModesAreFilteredSortedAndUnique) {
    struct Case {
        const char* what;
        Modes reported;
        DisplayModeInfo desktop;
        Modes expected;
    };
    const Case cases[] = {
        {"both rates of one size, in rate order; small modes dropped; the desktop mode joins",
         {{1920, 1080, 144},
          {1920, 1080, 60},
          {300, 200, 60},
          {1280, 720, 60},
          {1920, 1080, 60},
          {320, 239, 60},
          {319, 240, 60},
          {320, 240, 75}},
         {2560, 1440, 59},
         {{320, 240, 75}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}, {2560, 1440, 59}}},
        {"a desktop mode already listed stays once",
         {{1600, 900, 60}, {1280, 1024, 75}},
         {1600, 900, 60},
         {{1280, 1024, 75}, {1600, 900, 60}}},
        {"a desktop mode SDL could not report is left out", {{800, 600, 0}}, {}, {{800, 600, 0}}},
        {"a small desktop mode is kept: it is what the display shows", {}, {300, 200, 60}, {{300, 200, 60}}},
        {"width before height",
         {{1024, 1280, 60}, {1280, 1024, 60}, {1024, 768, 60}},
         {0, 1080, 60},
         {{1024, 768, 60}, {1024, 1280, 60}, {1280, 1024, 60}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::display_collect_modes(c.reported, c.desktop), c.expected) << c.what;
    }
}

TEST(DisplayModes, WindowedSizesAreTheCommonOnesAndTheDisplaysOwnWithoutRates) {
    app::DisplayInfo display{"1: Test", {1920, 1080, 60}, {{1366, 768, 60}, {1920, 1080, 60}, {1920, 1080, 144}}};
    const Modes expected = {{640, 480, 0},  {800, 600, 0},  {960, 540, 0},   {1024, 768, 0},  {1280, 720, 0},
                            {1366, 768, 0}, {1600, 900, 0}, {1920, 1080, 0}, {2560, 1440, 0}, {3840, 2160, 0}};
    EXPECT_EQ(app::display_windowed_sizes(display), expected);
}

TEST(DisplayModes, LabelsNameTheRateOnlyWhenAskedAndKnown) {
    EXPECT_EQ(app::display_mode_label({1920, 1080, 60}, true), "1920 x 1080 @ 60 Hz");
    EXPECT_EQ(app::display_mode_label({1920, 1080, 60}, false), "1920 x 1080");
    EXPECT_EQ(app::display_mode_label({640, 480, 0}, true), "640 x 480");
}

TEST(DisplayModes, TheTargetFrameRateIsTheLimitOutsideTheOriginalMode) {
    app::PcSettings settings;
    settings.frame_rate_limit = 144;
    settings.frame_rate_mode = app::kFrameRateOriginal;
    EXPECT_EQ(app::display_target_frame_rate(settings), 0u);
    settings.frame_rate_mode = app::kFrameRateManual;
    EXPECT_EQ(app::display_target_frame_rate(settings), 144u);
    settings.frame_rate_mode = app::kFrameRateManualAt60;
    EXPECT_EQ(app::display_target_frame_rate(settings), 144u);

    app::display_set_refresh_rate(165);
    EXPECT_EQ(app::display_get_refresh_rate(), 165u);
}

// Expected pixels from the drawing in tools/make_window_icon.py: transparent outside the rounded
// corners, the gradient's colour of the row, white on the chevron.
TEST(WindowIcon, TheBuiltInIconDecodesToItsPicture) {
    const app::DecodedImage icon = app::decode_image_rgba(app::kWindowIconPng);
    ASSERT_EQ(icon.error, "");
    ASSERT_EQ(icon.width, 256);
    ASSERT_EQ(icon.height, 256);
    ASSERT_EQ(icon.rgba.size(), 256u * 256u * 4u);
    struct Pixel {
        int x, y;
        std::vector<std::uint8_t> rgba;
    };
    const Pixel pixels[] = {
        {0, 0, {0, 0, 0, 0}},
        {255, 255, {0, 0, 0, 0}},
        {10, 128, {18, 102, 140, 255}},   // row 128 of the gradient from (24, 64, 160) to (12, 140, 120)
        {128, 40, {22, 76, 154, 255}},    // row 40, between the chevron's arms
        {128, 190, {255, 255, 255, 255}}  // the chevron's point
    };
    for (const Pixel& p : pixels) {
        const std::size_t at = (static_cast<std::size_t>(p.y) * 256 + static_cast<std::size_t>(p.x)) * 4;
        const std::vector<std::uint8_t> actual(icon.rgba.begin() + at, icon.rgba.begin() + at + 4);
        EXPECT_EQ(actual, p.rgba) << p.x << ", " << p.y;
    }
}

TEST(WindowIcon, DamagedImagesGiveTheDecodersReason) {
    const auto& png = app::kWindowIconPng;
    std::vector<unsigned char> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<unsigned char> not_an_image = {'V', 'E', 'L', 'M'};
    // A header claiming 65536 x 65536 pixels: refused before anything is allocated.
    std::vector<unsigned char> huge(png.begin(), png.end());
    huge[16] = 0x00;
    huge[17] = 0x01;
    huge[18] = 0x00;
    huge[19] = 0x00;
    for (const auto& file : {truncated, not_an_image, huge, std::vector<unsigned char>{}}) {
        const app::DecodedImage image = app::decode_image_rgba(file);
        EXPECT_NE(image.error, "");
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.rgba.empty());
    }
}

}  // namespace
