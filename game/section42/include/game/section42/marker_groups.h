#pragma once
// Kinds 379, 380 and 381, the timed marker groups: the hidden timer lays out a group of up to ten
// markers on the ground plane every 81 frames, cycling through five groups of its half of the
// table; a marker plays its sprite script once and goes, the first of a group releasing five
// objects as it goes; 381 plays one animation, shrinks after its frame 90 and goes at its end.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION42_MARKER_GROUPS(F, ALIAS)       \
    F(velm_s42_kind380_behaviour, 0x8022FAB8, 0x128) \
    F(velm_s42_kind381_behaviour, 0x8022FBF0, 0x13C) \
    F(velm_s42_kind379_behaviour, 0x8022FDE0, 0x240)

VELM_SECTION_FUNCTIONS(section42, VELM_SECTION42_MARKER_GROUPS)

namespace game::section42 {

// The timer's half of the groups: 0 to 4, or 5 to 9 for a spawn value other than 0.
constexpr std::int16_t kSecondHalf = 5;
// The x and z that end a group of markers early.
constexpr std::int16_t kGroupEnd = 999;

}  // namespace game::section42
