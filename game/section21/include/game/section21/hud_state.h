#pragma once
// What the race's HUD shows, prepared each tick: the pictures it loads once, tick counts turned
// into clock digits, booked laps and best laps, the growing place digits and the start countdown
// with its beeps.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section20/addresses.h"

namespace game::section21 {
// The empty routine the update calls before the HUD steps.
constexpr std::uint32_t kEmptyHudStep = 0x801C39D4;
}  // namespace game::section21

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_HUD_STATE(F, ALIAS)                      \
    F(velm_s21_course_image_load, 0x801C38F8, 0xDC)             \
    ALIAS(velm_do_nothing, game::section21::kEmptyHudStep, 0x8) \
    F(velm_s21_hud_images_load, 0x801C3AA4, 0x218)              \
    /* a0 tick count. */                                        \
    F(velm_s21_ticks_to_digits, 0x801C3CBC, 0xDC)               \
    F(velm_s21_clock_digits_update, 0x801C3D98, 0x248)          \
    F(velm_s21_framework_images_load, 0x801C44C4, 0x2C)         \
    F(velm_s21_place_grow_update, 0x801C44F0, 0xA0)             \
    F(velm_s21_countdown_images_load, 0x801C472C, 0xF4)         \
    F(velm_s21_countdown_update, 0x801C4820, 0x12C)             \
    F(velm_s21_marker_images_load, 0x801C4AB8, 0x124)           \
    ALIAS(velm_do_nothing, 0x801C4BDC, 0x8)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_HUD_STATE)

namespace game::section21 {

// Digit rows: six s16 cells, minutes, a separator, tens of seconds, seconds, a separator, tenths.
constexpr std::uint32_t kDigitScratch = 0x801CC504;     // velm_s21_digit_scratch
constexpr std::uint32_t kRaceClockDigits = 0x801CC510;  // velm_s21_race_clock_digits
constexpr std::uint32_t kLapDigits = 0x801CC51C;        // velm_s21_lap_digits, 12 bytes a player
constexpr std::uint32_t kRaceTimeDigits = 0x801CC54C;   // velm_s21_race_time_digits, 12 bytes a player
constexpr std::uint32_t kDigitRowSize = 12;
constexpr std::uint32_t kPlaceGrow = 0x801CCED0;  // velm_s21_place_grow, 4 x s16

// The item tables of the countdown pictures and of the characters' map markers (section data).
constexpr std::uint32_t kCountdownItems = 0x801CC6CC;  // velm_s21_countdown_items, 4 s32
constexpr std::uint32_t kMarkerItems = 0x801CC6FC;     // velm_s21_marker_items, 6 s32

// The words of a loaded picture: its asset record, its texels and its palette.
using HudPicture = game::section20::PictureWords;
constexpr HudPicture kCoursePicture{0x801CCA98, 0x801CC9E0, 0x801CD00C};
constexpr HudPicture kLapLabel{0x801CCD8C, 0x801CCA90, 0x801CCEDC};
constexpr HudPicture kLapSecondLabel{0x801CC9F8, 0x801CCD80, 0x801CD020};
constexpr HudPicture kLastLapLabel{0x801CCEA8, 0x801CC9E4, 0x801CCAC8};
constexpr HudPicture kFinishedLabel{0x801CCA20, 0x801CD018, 0x801CCA18};
constexpr HudPicture kFinishedSecondLabel{0x801CD01C, 0x801CCEE8, 0x801CCAC0};
// Countdown picture k and the map marker of player i: the words at base + 4k (4i).
constexpr HudPicture kCountdownPictures{0x801CCE98, 0x801CCFF8, 0x801CCAA0};
constexpr HudPicture kMarkerPictures{0x801CCEB0, 0x801CCEC0, 0x801CCA00};

}  // namespace game::section21
