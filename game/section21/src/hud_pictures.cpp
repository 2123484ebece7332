// The HUD's pictures, loaded once by the race's entry. A course outside the four loads no course
// picture and leaves its words as they were; the HUD then draws none.
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "game/section21/addresses.h"
#include "game/section21/hud_state.h"
#include "runtime/guest_call.h"

using namespace game::section21;
using game::section20::load_picture;

namespace hud_pictures {

constexpr std::uint32_t kCourseItems[kCourseCount] = {2797, 2796, 2798, 2799};

struct LabelPicture {
    std::uint32_t item;
    HudPicture words;
};
constexpr LabelPicture kLabels[] = {{2789, kLapLabel},
                                    {2788, kLapSecondLabel},
                                    {2787, kLastLapLabel},
                                    {2794, kFinishedLabel},
                                    {2795, kFinishedSecondLabel}};

// Word i of each of the three word arrays.
constexpr HudPicture picture_of(const HudPicture& first, std::uint32_t i) {
    return {first.asset + 4 * i, first.texels + 4 * i, first.palette + 4 * i};
}

// Entry `index` of a section table of items, read where the table lies in the loaded overlay.
std::uint32_t table_item(std::uint8_t* rdram, std::uint32_t table, std::uint32_t index) {
    return GuestMemory{rdram}.u32(table + 4 * index);
}

}  // namespace hud_pictures

void velm_s21_course_image_load(std::uint8_t* rdram, guest_context* ctx) {
    const std::int16_t course = GuestMemory{rdram}.s16(kCourse);
    if (course < 0 || course >= kCourseCount) {
        return;
    }
    load_picture(rdram, ctx, hud_pictures::kCourseItems[course], kCoursePicture);
}

void velm_s21_hud_images_load(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_minigame_small_digits_load);
    GuestCall{rdram, ctx}.call(velm_minigame_large_digits2_load);
    for (const hud_pictures::LabelPicture& label : hud_pictures::kLabels) {
        load_picture(rdram, ctx, label.item, label.words);
    }
}

void velm_s21_framework_images_load(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_minigame_medium_digits_load);
    GuestCall{rdram, ctx}.call(velm_minigame_large_digits2_load);
    GuestCall{rdram, ctx}.call(velm_minigame_load_label_image);
}

void velm_s21_countdown_images_load(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t k = 0; k < 4; ++k) {
        load_picture(rdram, ctx, hud_pictures::table_item(rdram, kCountdownItems, k),
                     hud_pictures::picture_of(kCountdownPictures, k));
    }
}

// The marker follows the character in the player's record; a record that holds none of the six
// characters shows the first one's marker rather than read past the table.
void velm_s21_marker_images_load(std::uint8_t* rdram, guest_context* ctx) {
    for (std::int32_t i = 0; i < kPlayerCount; ++i) {
        auto character = static_cast<std::uint32_t>(player(GuestMemory{rdram}, i).character);
        if (character >= kCharacterCount) {
            character = 0;
        }
        load_picture(rdram, ctx, hud_pictures::table_item(rdram, kMarkerItems, character),
                     hud_pictures::picture_of(kMarkerPictures, static_cast<std::uint32_t>(i)));
    }
}
