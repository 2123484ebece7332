// The shared pictures of the minigames. Every load keeps its item's asset record, texels and
// palette in the picture's words; the draws read the words each time.
#include "game/section20/minigame_pictures.h"

#include "game/section00/progress_record.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_sprites.h"
#include "runtime/guest_call.h"

#include <array>

using namespace game::section20;

namespace minigame_pictures {

struct DigitStrip {
    std::uint32_t item;
    PictureWords words;
    std::uint32_t cell;   // cells are square, side by side in one row
    std::uint32_t width;  // the strip's row length in texels
};
constexpr DigitStrip kSmallDigits{2683, {0x801C3404, 0x801C34B4, 0x801C3334}, 12, 136};
constexpr DigitStrip kSmallDigits2{2684, {0x801C336C, 0x801C3400, 0x801C34A8}, 12, 136};
constexpr DigitStrip kMediumDigits{2685, {0x801C3418, 0x801C3398, 0x801C32C8}, 16, 176};
constexpr DigitStrip kMediumDigits2{2686, {0x801C331C, 0x801C3340, 0x801C3350}, 16, 176};
constexpr DigitStrip kLargeDigits{2687, {0x801C34AC, 0x801C33A4, 0x801C32C4}, 24, 264};
constexpr DigitStrip kLargeDigits2{2688, {0x801C3454, 0x801C3300, 0x801C330C}, 24, 264};

struct SingleImage {
    std::uint32_t item;
    PictureWords words;
    std::uint32_t width;
    std::uint32_t height;
};
constexpr SingleImage kMessage1{2695, {0x801C3358, 0x801C3374, 0x801C32D8}, 96, 32};
constexpr SingleImage kMessage2{2696, {0x801C32CC, 0x801C3310, 0x801C32FC}, 128, 32};
constexpr SingleImage kMessage3{2698, {0x801C32D4, 0x801C3474, 0x801C3460}, 192, 32};
constexpr SingleImage kLabel{2697, {0x801C3348, 0x801C3384, 0x801C3468}, 80, 12};
constexpr SingleImage kMessage5{2699, {0x801C33D8, 0x801C3354, 0x801C3320}, 88, 12};

void draw_digit(std::uint8_t* rdram, guest_context* ctx, const DigitStrip& strip) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const std::uint32_t scale_x = args.u32(2);
    const std::uint32_t scale_y = args.u32(3);
    const std::uint32_t cell = args.u32(4);
    GuestCall{rdram, ctx}
        .arg(cell * strip.cell)
        .arg(0u)
        .arg_float_bits(x)
        .arg_float_bits(y)
        .arg(strip.cell)
        .arg(strip.cell)
        .arg(strip.width)
        .arg(strip.cell)
        .arg(scale_x)
        .arg(scale_y)
        .arg(mem.u32(strip.words.texels))
        .arg(mem.u32(strip.words.palette))
        .arg(0u)
        .call(velm_minigame_sprite_draw);
}

void draw_image(std::uint8_t* rdram, guest_context* ctx, const SingleImage& image) {
    const GuestArgs args{rdram, ctx};
    draw_picture(rdram, ctx, args.f12(), args.f14(), image.width, image.height, image.words);
}

// The banner: three 16 x 32 parts, the middle tile repeated between the caps.
constexpr std::uint32_t kBannerPartCount = 3;
constexpr std::uint32_t kMiddleTile = 0;
constexpr std::uint32_t kLeftCap = 1;
constexpr std::uint32_t kRightCap = 2;
constexpr std::uint32_t kBannerPartWidth = 16;
constexpr std::uint32_t kBannerPartHeight = 32;
constexpr float kBannerRaise = 8.0f;

struct BannerRow {
    float left_cap;
    float first_tile;
    std::uint32_t tiles;
    float right_cap;
};

void draw_banner_parts(std::uint8_t* rdram, guest_context* ctx, const BannerRow& row, float y,
                       std::uint32_t texels_words, std::uint32_t palette_words) {
    const GuestMemory mem{rdram};
    const float top = y - kBannerRaise;
    const auto part = [&](std::uint32_t j, float x) {
        draw_picture(rdram, ctx, x, top, kBannerPartWidth, kBannerPartHeight, mem.u32(texels_words + 4 * j),
                     mem.u32(palette_words + 4 * j));
    };
    part(kLeftCap, row.left_cap);
    for (std::uint32_t i = 0; i < row.tiles; ++i) {
        part(kMiddleTile, row.first_tile + static_cast<float>(kBannerPartWidth * i));
    }
    part(kRightCap, row.right_cap);
}

// The animated banner of messages 6 to 11, one per character.
// Alias: velm_minigame_banner_frame.
constexpr std::uint32_t kBannerFrame = 0x801C32A0;
constexpr std::uint32_t kBannerFrameCount = 4;
constexpr std::uint32_t kBannerFrameAssets = 0x801C33A8;  // frame f part j at +12f + 4j
constexpr std::uint32_t kBannerTexels = 0x801C3324;
constexpr std::uint32_t kBannerPalettes = 0x801C32B4;
// Alias: velm_minigame_banner_items.
constexpr std::uint32_t kBannerItems = 0x801C1F60;  // section data: frame f part j at +12f + 4j
constexpr std::uint32_t kIconAssets = 0x801C3498;
constexpr std::uint32_t kIconTexels = 0x801C32C0;
constexpr std::uint32_t kIconPalette = 0x801C3464;
constexpr std::uint32_t kFirstIconItem = 2723;
constexpr std::int32_t kFirstCharacterMessage = 6;
constexpr BannerRow kAnimatedBanner{48.0f, 60.0f, 12, 252.0f};
constexpr std::uint32_t kIconSize = 16;
constexpr std::uint32_t kNameHeight = 16;
constexpr std::uint32_t kSuffixWidth = 64;

struct CharacterName {
    std::uint32_t item;
    PictureWords words;
    float icon_x;
    std::uint32_t width;
};
constexpr std::array<CharacterName, kCharacterCount> kCharacterNames{{
    {2701, {0x801C343C, 0x801C3434, 0x801C3480}, 72.0f, 80},
    {2702, {0x801C32B0, 0x801C3484, 0x801C3344}, 88.0f, 48},
    {2703, {0x801C32A8, 0x801C33A0, 0x801C3318}, 64.0f, 96},
    {2704, {0x801C32A4, 0x801C3388, 0x801C32F0}, 88.0f, 48},
    {2705, {0x801C33F8, 0x801C32AC, 0x801C3360}, 72.0f, 80},
    {2706, {0x801C34B0, 0x801C3290, 0x801C33E8}, 64.0f, 96},
}};
constexpr SingleImage kNameSuffix{2707, {0x801C3330, 0x801C329C, 0x801C3448}, kSuffixWidth, kNameHeight};

// The still banner of message 12 with its label.
// Alias: velm_minigame_still_banner_items.
constexpr std::uint32_t kStillBannerItems = 0x801C1F90;  // section data: parts 0, 1, 2
constexpr std::uint32_t kStillBannerAssets = 0x801C338C;
constexpr std::uint32_t kStillBannerTexels = 0x801C340C;
constexpr std::uint32_t kStillBannerPalettes = 0x801C3378;
constexpr SingleImage kStillBannerLabel{2700, {0x801C3314, 0x801C3458, 0x801C32D0}, 48, 16};
constexpr BannerRow kStillBanner{68.0f, 84.0f, 10, 244.0f};

}  // namespace minigame_pictures

void velm_minigame_small_digits_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kSmallDigits.item, minigame_pictures::kSmallDigits.words);
}
void velm_minigame_small_digits_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_digit(rdram, ctx, minigame_pictures::kSmallDigits);
}
void velm_minigame_small_digits2_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kSmallDigits2.item, minigame_pictures::kSmallDigits2.words);
}
void velm_minigame_small_digits2_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_digit(rdram, ctx, minigame_pictures::kSmallDigits2);
}
void velm_minigame_medium_digits_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kMediumDigits.item, minigame_pictures::kMediumDigits.words);
}
void velm_minigame_medium_digits_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_digit(rdram, ctx, minigame_pictures::kMediumDigits);
}
void velm_minigame_medium_digits2_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kMediumDigits2.item, minigame_pictures::kMediumDigits2.words);
}
void velm_minigame_medium_digits2_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_digit(rdram, ctx, minigame_pictures::kMediumDigits2);
}
void velm_minigame_large_digits_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kLargeDigits.item, minigame_pictures::kLargeDigits.words);
}
void velm_minigame_large_digits_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_digit(rdram, ctx, minigame_pictures::kLargeDigits);
}
void velm_minigame_large_digits2_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kLargeDigits2.item, minigame_pictures::kLargeDigits2.words);
}
void velm_minigame_large_digits2_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_digit(rdram, ctx, minigame_pictures::kLargeDigits2);
}
void velm_minigame_message1_image_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kMessage1.item, minigame_pictures::kMessage1.words);
}
void velm_minigame_message1_image_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_image(rdram, ctx, minigame_pictures::kMessage1);
}
void velm_minigame_message2_image_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kMessage2.item, minigame_pictures::kMessage2.words);
}
void velm_minigame_message2_image_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_image(rdram, ctx, minigame_pictures::kMessage2);
}
void velm_minigame_message3_image_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kMessage3.item, minigame_pictures::kMessage3.words);
}
void velm_minigame_message3_image_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_image(rdram, ctx, minigame_pictures::kMessage3);
}
void velm_minigame_load_label_image(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kLabel.item, minigame_pictures::kLabel.words);
}
void velm_minigame_draw_label_image(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_image(rdram, ctx, minigame_pictures::kLabel);
}
void velm_minigame_message5_image_load(std::uint8_t* rdram, guest_context* ctx) {
    load_picture(rdram, ctx, minigame_pictures::kMessage5.item, minigame_pictures::kMessage5.words);
}
void velm_minigame_message5_image_draw(std::uint8_t* rdram, guest_context* ctx) {
    minigame_pictures::draw_image(rdram, ctx, minigame_pictures::kMessage5);
}

void velm_minigame_banner_set_load(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pictures;
    const GuestMemory mem{rdram};
    mem.set_u32(kBannerFrame, 0);
    for (const CharacterName& name : kCharacterNames) {
        load_picture(rdram, ctx, name.item, name.words);
    }
    load_picture(rdram, ctx, kNameSuffix.item, kNameSuffix.words);
    for (std::uint32_t frame = 0; frame < kBannerFrameCount; ++frame) {
        mem.set_u32(kIconAssets + 4 * frame, load_picture_asset(rdram, ctx, kFirstIconItem + frame));
        for (std::uint32_t part = 0; part < kBannerPartCount; ++part) {
            const std::uint32_t at = 12 * frame + 4 * part;
            mem.set_u32(kBannerFrameAssets + at, load_picture_asset(rdram, ctx, mem.u32(kBannerItems + at)));
        }
    }
}

// The frame advances per draw, not per tick. With no player on the message's character the icon
// chosen by an earlier draw stays; with none chosen since the framework loaded, none is drawn.
void velm_s20_mini_801BABF8(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pictures;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t character = args.u32(0) - static_cast<std::uint32_t>(kFirstCharacterMessage);
    const float x = args.float_bits(1);
    const float y = args.float_bits(2);
    const std::uint32_t frame = mem.u32(kBannerFrame) < kBannerFrameCount - 1 ? mem.u32(kBannerFrame) + 1 : 0;
    mem.set_u32(kBannerFrame, frame);
    for (std::uint32_t part = 0; part < kBannerPartCount; ++part) {
        const std::uint32_t block = asset_data(mem, mem.u32(kBannerFrameAssets + 12 * frame + 4 * part));
        mem.set_u32(kBannerTexels + 4 * part, image_pixels(rdram, ctx, block));
        mem.set_u32(kBannerPalettes + 4 * part, image_palette(rdram, ctx, block));
    }
    if (character >= kCharacterCount) {
        return;
    }
    for (std::uint32_t player = 0; player < kPlayerCount; ++player) {
        if (static_cast<std::uint32_t>(game::section00::velm_game_state{mem}.minigame_player_character(
                static_cast<std::int32_t>(player))) == character) {
            const std::uint32_t block = asset_data(mem, mem.u32(kIconAssets + 4 * player));
            mem.set_u32(kIconTexels, image_pixels(rdram, ctx, block));
            mem.set_u32(kIconPalette, image_palette(rdram, ctx, block));
            break;
        }
    }
    draw_banner_parts(rdram, ctx, kAnimatedBanner, y, kBannerTexels, kBannerPalettes);
    const CharacterName& name = kCharacterNames[character];
    if (mem.u32(kIconTexels) != 0) {
        draw_picture(rdram, ctx, name.icon_x, y, kIconSize, kIconSize, mem.u32(kIconTexels), mem.u32(kIconPalette));
    }
    draw_picture(rdram, ctx, x, y, name.width, kNameHeight, name.words);
    draw_picture(rdram, ctx, x + static_cast<float>(name.width), y, kSuffixWidth, kNameHeight, kNameSuffix.words);
}

void velm_minigame_still_banner_load(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pictures;
    const GuestMemory mem{rdram};
    load_picture(rdram, ctx, kStillBannerLabel.item, kStillBannerLabel.words);
    for (std::uint32_t part = 0; part < kBannerPartCount; ++part) {
        load_picture(rdram, ctx, mem.u32(kStillBannerItems + 4 * part),
                     {kStillBannerAssets + 4 * part, kStillBannerTexels + 4 * part, kStillBannerPalettes + 4 * part});
    }
}

void velm_minigame_still_banner_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_pictures;
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    draw_banner_parts(rdram, ctx, kStillBanner, y, kStillBannerTexels, kStillBannerPalettes);
    draw_picture(rdram, ctx, x, y, kStillBannerLabel.width, kStillBannerLabel.height, kStillBannerLabel.words);
}
