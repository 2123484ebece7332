#pragma once
// The start signal of every view: a first image while the countdown begins, two count images
// with a sound each and the last image with its own sound as the race begins, which then fades.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_START_SIGNAL(F, ALIAS)          \
    F(velm_s22_start_signal_init, 0x801C3E88, 0xF4)    \
    F(velm_s22_start_signal_update, 0x801C3F7C, 0x128) \
    F(velm_s22_start_signal_draw, 0x801C40A4, 0x16C)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_START_SIGNAL)

namespace game::section22 {

// The signal's sounds: the two counts, then the start.
constexpr std::int32_t kCountSound = 232;
constexpr std::int32_t kStartSound = 265;
// The image shown from the race's start on.
constexpr std::int32_t kLastSignalImage = 3;

}  // namespace game::section22
