#pragma once
// What section 29 shows beyond its objects: each player's score with its last gain, and the three
// penalty numbers at the end of the walk-in, with the images and objects they are drawn from.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_SCORE_DISPLAY(F, ALIAS)           \
    F(velm_s29_score_images_load, 0x801C6880, 0x48)      \
    /* a0 player p. */                                   \
    F(velm_s29_score_draw, 0x801C6918, 0x610)            \
    F(velm_s29_penalty_objects_setup, 0x801C6F28, 0x138) \
    F(velm_s29_penalty_numbers_draw, 0x801C7068, 0x150)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_SCORE_DISPLAY)

namespace game::section29 {

// The screen places of the section data, s32 pixels: each player's score digits (hundreds, tens,
// units; x and y each) and gain digit, and the penalty label.
constexpr std::uint32_t kScoreDigitPlaces = 0x801C7C1C;
constexpr std::uint32_t kGainDigitPlaces = 0x801C7C7C;
constexpr std::uint32_t kLabelPlace = 0x801C7C9C;
// The penalty-number objects' places, s32 x, y, z each.
constexpr std::uint32_t kPenaltyObjectPlaces = 0x801C7CA4;
constexpr std::uint32_t kFirstPenaltyRecord = 64;

}  // namespace game::section29
