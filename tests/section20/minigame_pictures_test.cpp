// The picture loads and the banners: which words each load fills, the banner's frame and icon,
// and the still banner's layout.
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_messages.h"
#include "section20_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace minigame_pictures_test {

using namespace game::section20;
using section20_test::Events;
using section20_test::Section20Test;

constexpr std::uint32_t kBannerFrame = 0x801C32A0;
constexpr std::uint32_t kBannerFrameAssets = 0x801C33A8;
constexpr std::uint32_t kBannerItems = 0x801C1F60;
constexpr std::uint32_t kIconAssets = 0x801C3498;
constexpr std::uint32_t kIconTexels = 0x801C32C0;
constexpr std::uint32_t kPlayerCharacters = 0x801B3688;
constexpr std::uint32_t kStillBannerItems = 0x801C1F90;

std::string image(std::uint32_t texels, float x, float y, const char* size) {
    char text[96];
    std::snprintf(text, sizeof text, "image %x at %g,%g size %s", texels, x, y, size);
    return text;
}

struct LoadCase {
    guest_func load;
    std::uint32_t item;
    std::uint32_t asset_word, texels_word, palette_word;
};

TEST_F(Section20Test, EachLoadKeepsItsItemsRecordTexelsAndPaletteInItsOwnWords) {
    const LoadCase loads[] = {{velm_minigame_small_digits_load, 2683, 0x801C3404, 0x801C34B4, 0x801C3334},
                              {velm_minigame_small_digits2_load, 2684, 0x801C336C, 0x801C3400, 0x801C34A8},
                              {velm_minigame_medium_digits_load, 2685, 0x801C3418, 0x801C3398, 0x801C32C8},
                              {velm_minigame_medium_digits2_load, 2686, 0x801C331C, 0x801C3340, 0x801C3350},
                              {velm_minigame_large_digits_load, 2687, 0x801C34AC, 0x801C33A4, 0x801C32C4},
                              {velm_minigame_large_digits2_load, 2688, 0x801C3454, 0x801C3300, 0x801C330C},
                              {velm_minigame_message1_image_load, 2695, 0x801C3358, 0x801C3374, 0x801C32D8},
                              {velm_minigame_message2_image_load, 2696, 0x801C32CC, 0x801C3310, 0x801C32FC},
                              {velm_minigame_message3_image_load, 2698, 0x801C32D4, 0x801C3474, 0x801C3460},
                              {velm_minigame_load_label_image, 2697, 0x801C3348, 0x801C3384, 0x801C3468},
                              {velm_minigame_message5_image_load, 2699, 0x801C33D8, 0x801C3354, 0x801C3320}};
    std::uint32_t asset = 100;
    for (const LoadCase& load : loads) {
        plant_picture(asset, load.item);
        call(load.load);
        EXPECT_EQ(mem.u32(load.asset_word), asset) << load.item;
        EXPECT_EQ(mem.u32(load.texels_word), texels_of(asset)) << load.item;
        EXPECT_EQ(mem.u32(load.palette_word), palette_of(asset)) << load.item;
        ++asset;
    }
}

struct ImageCase {
    guest_func draw;
    std::uint32_t texels_word;
    const char* size;
};

TEST_F(Section20Test, EachSingleImageDrawsAtItsSizeAtScaleOne) {
    const ImageCase images[] = {{velm_minigame_message1_image_draw, 0x801C3374, "96x32"},
                                {velm_minigame_message2_image_draw, 0x801C3310, "128x32"},
                                {velm_minigame_message3_image_draw, 0x801C3474, "192x32"},
                                {velm_minigame_draw_label_image, 0x801C3384, "80x12"},
                                {velm_minigame_message5_image_draw, 0x801C3354, "88x12"}};
    Events expected;
    std::uint32_t texels = 0x80270000;
    for (const ImageCase& c : images) {
        mem.set_u32(c.texels_word, texels);
        call().f12(12.5f).f14(-3.0f).call(c.draw);
        expected.push_back(image(texels, 12.5f, -3.0f, c.size));
        texels += 0x100;
    }
    EXPECT_EQ(events(), expected);
}

class BannerTest : public Section20Test {
protected:
    BannerTest() {
        // Frame f part j: asset 60 + 3f + j; icon of player i: asset 80 + i.
        for (std::uint32_t k = 0; k < 12; ++k) {
            plant_picture(60 + k, 2800 + k);
            mem.set_u32(kBannerItems + 4 * k, 2800 + k);
        }
        for (std::uint32_t i = 0; i < 4; ++i) {
            plant_picture(80 + i, 2723 + i);
        }
        for (std::uint32_t c = 0; c < 7; ++c) {
            plant_picture(90 + c, 2701 + c);
        }
        call(velm_minigame_banner_set_load);
        mem.set_u32(kBannerFrame, 2);
        // Players 0..3 play characters 4, 1, 0, 1.
        const std::int32_t characters[] = {4, 1, 0, 1};
        for (std::uint32_t i = 0; i < 4; ++i) {
            mem.set_s32(kPlayerCharacters + 4 * i, characters[i]);
        }
    }
    void draw(std::uint32_t message) {
        events().clear();
        call(velm_s20_mini_801BABF8,
             {message, std::bit_cast<std::uint32_t>(100.0f), std::bit_cast<std::uint32_t>(50.0f)});
    }
};

TEST_F(BannerTest, TheLoadKeepsTheRecordsOfTheBannerFramesIconsAndNames) {
    EXPECT_EQ(mem.u32(kBannerFrame), 2u);  // set after the load, which starts it at 0
    for (std::uint32_t k = 0; k < 12; ++k) {
        EXPECT_EQ(mem.u32(kBannerFrameAssets + 4 * k), 60 + k) << k;
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mem.u32(kIconAssets + 4 * i), 80 + i) << i;
    }
    EXPECT_EQ(mem.u32(0x801C3484), texels_of(91));  // character 1's name texels
    EXPECT_EQ(mem.u32(0x801C329C), texels_of(96));  // the suffix's texels
}

TEST_F(BannerTest, DrawsFrameAfterFrameWithTheFirstPlayersIconOfTheCharacterAndItsName) {
    draw(7);  // character 1: players 1 and 3, the first wins
    // Frame 3: middle tile 69, left cap 70, right cap 71.
    Events expected = {image(texels_of(70), 48.0f, 42.0f, "16x32")};
    for (int i = 0; i < 12; ++i) {
        expected.push_back(image(texels_of(69), 60.0f + 16.0f * static_cast<float>(i), 42.0f, "16x32"));
    }
    expected.push_back(image(texels_of(71), 252.0f, 42.0f, "16x32"));
    expected.push_back(image(texels_of(81), 88.0f, 50.0f, "16x16"));
    expected.push_back(image(texels_of(91), 100.0f, 50.0f, "48x16"));
    expected.push_back(image(texels_of(96), 148.0f, 50.0f, "64x16"));
    EXPECT_EQ(events(), expected);

    draw(6);  // character 0: player 2; the frame wraps to 0
    EXPECT_EQ(mem.u32(kBannerFrame), 0u);
    EXPECT_EQ(events().front(), image(texels_of(61), 48.0f, 42.0f, "16x32"));
    EXPECT_EQ(events()[14], image(texels_of(82), 72.0f, 50.0f, "16x16"));
    EXPECT_EQ(events()[16], image(texels_of(96), 180.0f, 50.0f, "64x16"));
}

TEST_F(BannerTest, WithNoPlayerOnTheCharacterTheEarlierIconStays) {
    draw(10);  // character 4: player 0
    draw(11);  // character 5: nobody
    EXPECT_EQ(mem.u32(kIconTexels), texels_of(80));
    EXPECT_EQ(events()[14], image(texels_of(80), 64.0f, 50.0f, "16x16"));
}

TEST_F(BannerTest, WithNoIconChosenYetNoIconIsDrawn) {
    draw(9);  // character 3: nobody, and no earlier draw chose an icon
    ASSERT_EQ(events().size(), 14u + 2u);
    EXPECT_EQ(events()[14], image(texels_of(93), 100.0f, 50.0f, "48x16"));
}

TEST_F(Section20Test, TheStillBannerLoadsItsPartsFromItsTableAndDrawsTenTilesAndItsLabel) {
    plant_picture(70, 2700);
    for (std::uint32_t j = 0; j < 3; ++j) {
        plant_picture(71 + j, 2900 + j);
        mem.set_u32(kStillBannerItems + 4 * j, 2900 + j);
    }
    call(velm_minigame_still_banner_load);
    EXPECT_EQ(mem.u32(0x801C3314), 70u);
    EXPECT_EQ(mem.u32(0x801C338C + 4), 72u);
    EXPECT_EQ(mem.u32(0x801C3378 + 8), palette_of(73));
    call().f12(130.0f).f14(20.0f).call(velm_minigame_still_banner_draw);
    Events expected = {image(texels_of(72), 68.0f, 12.0f, "16x32")};
    for (int i = 0; i < 10; ++i) {
        expected.push_back(image(texels_of(71), 84.0f + 16.0f * static_cast<float>(i), 12.0f, "16x32"));
    }
    expected.push_back(image(texels_of(73), 244.0f, 12.0f, "16x32"));
    expected.push_back(image(texels_of(70), 130.0f, 20.0f, "48x16"));
    EXPECT_EQ(events(), expected);
}

TEST_F(Section20Test, TheMessageSetUpLoadsEveryMessagePictureInItsOrder) {
    const std::uint32_t items[] = {2695, 2696, 2698, 2697, 2701, 2702, 2703, 2704, 2705,
                                   2706, 2707, 2723, 2724, 2725, 2726, 2700, 2699};
    std::uint32_t asset = 100;
    for (const std::uint32_t item : items) {
        plant_picture(asset++, item);
    }
    // The banner frames and the still banner take their parts from the section's tables.
    plant_picture(asset, 2950);
    for (std::uint32_t k = 0; k < 15; ++k) {
        mem.set_u32(kBannerItems + 4 * k, 2950);
    }
    call(velm_minigame_message_setup);
    EXPECT_EQ(mem.u32(0x801C3358), 100u);
    EXPECT_EQ(mem.u32(0x801C3348), 103u);
    EXPECT_EQ(mem.u32(0x801C3498 + 12), 114u);
    EXPECT_EQ(mem.u32(0x801C3314), 115u);
    EXPECT_EQ(mem.u32(0x801C33D8), 116u);
}

}  // namespace minigame_pictures_test
