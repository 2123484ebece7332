#pragma once
// Kinds 316 and 317, the fliers. Kind 316 idles until an area trigger wakes it; it then stops the
// world, winds up, flies up in circles to 700 above its home, comes down carrying one of three items
// of the world module, releases it near its home height, climbs away and starts the world again.
// Kind 317 circles 150 above the ground. Both blink at random intervals and spiral up when shot
// down.

#include "game/function_table.h"
#include "game/section03/object_creation.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION05_FLIERS(F, ALIAS)             \
    F(velm_s5_kind316_contact, 0x8022F658, 0x7C)    \
    F(velm_s5_kind316_state100, 0x8022F714, 0x238)  \
    F(velm_s5_kind316_state101, 0x8022F94C, 0x3CC)  \
    F(velm_s5_kind316_state10, 0x8022FD18, 0x1E8)   \
    F(velm_s5_kind316_behaviour, 0x8022FF00, 0x108) \
    F(velm_s5_kind317_state1, 0x80230104, 0x190)    \
    F(velm_s5_kind317_state10, 0x80230294, 0xF0)    \
    F(velm_s5_kind317_behaviour, 0x80230384, 0x54)

VELM_SECTION_FUNCTIONS(section05, VELM_SECTION05_FLIERS)

namespace game::section05 {

constexpr std::int32_t kFlierIdle = 1;
constexpr std::int32_t kFlierRise = 100;
constexpr std::int32_t kFlierDeliver = 101;
// Overlay data: the blink scripts of part 2, and the doubles of kind 316's pitch easing while it
// climbs away, its shrinking and the scale at which it is gone.
constexpr std::uint32_t kFlierBlinkScript = 0x80230794;
constexpr std::uint32_t kCirclerBlinkScript = 0x802307DC;
constexpr std::uint32_t kFlierPitchEasing = 0x802308A0;
constexpr std::uint32_t kFlierShrinkStep = 0x802308A8;
constexpr std::uint32_t kFlierGoneScale = 0x802308B0;
// The world module's description lists of the three items kind 316 may carry.
constexpr std::uint32_t kCarriedItemLists[] = {game::section03::kDropListA, game::section03::kDropListD,
                                               game::section03::kDropListB};

}  // namespace game::section05
