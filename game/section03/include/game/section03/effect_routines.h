#pragma once
// The per-frame routines the one-off effects' kinds carry: they end an effect with its model
// animation, after a count of ticks or with the player's state, and pulse, swell or shrink its
// model on the way; and the routine of kinds that do nothing each tick, which the module holds
// twice more before it: the empty spawn and contact routines a kind without either names (kind
// 556's of section 46).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each reads
// the current object and work words.
#define VELM_SECTION03_EFFECT_ROUTINES(F, ALIAS)                  \
    F(velm_effect_update_until_anim_end, 0x801E52D4, 0x54)        \
    F(velm_effect_update_pulse, 0x801E53D0, 0x98)                 \
    F(velm_effect_update_swell, 0x801E5598, 0x188)                \
    F(velm_effect_update_anim_once, 0x801E57C0, 0x68)             \
    F(velm_effect_update_shrink, 0x801E58E0, 0xDC)                \
    F(velm_effect_update_follow_player, 0x801E5A94, 0x8C)         \
    F(velm_effect_update_while_player_state_46, 0x801E5C2C, 0x6C) \
    F(velm_object_update_none, 0x801E5D84, 0x8)                   \
    ALIAS(velm_object_update_none, 0x801E5D74, 0x8)               \
    ALIAS(velm_object_update_none, 0x801E5D7C, 0x8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_EFFECT_ROUTINES)

namespace game::section03 {

// The doubles of the module's read-only data the swell reads: degrees to the cosine's radians,
// the share of the way to the target scale taken each tick, and the share of the target lost
// each tick once the swell shrinks.
constexpr std::uint32_t kSwellRadians = 0x802113A8;
constexpr std::uint32_t kSwellApproachShare = 0x802113B0;
constexpr std::uint32_t kSwellShrinkShare = 0x802113B8;

namespace effect_timing {
// The pulse grows over its first frames of animation and shrinks back over as many.
constexpr float kPulseHalfFrames = 24.0f;
// The swell's counter steps by 5 degrees: it approaches below 60, clears the hit flash from 81 and
// ends at 90.
constexpr float kSwellStep = 5.0f;
constexpr std::int16_t kSwellApproachEnd = 60;
constexpr std::int16_t kSwellFlashEnd = 81;
constexpr std::int16_t kSwellEnd = 90;
// The shrink starts the record at half size and the model at full size, and takes ten ticks.
constexpr float kShrinkRecordScale = 0.5f;
constexpr std::int16_t kShrinkTicks = 10;
}  // namespace effect_timing

}  // namespace game::section03
