#pragma once
// A ring of fifty pool records past the ordinary slots for short-lived effects at contacts: one
// model placed at a point with a size, shown for ten ticks. The cursor restarts every tick, so a
// tick spawns at most fifty and a later tick's spawn replaces what still lives in its record.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_EFFECT_RING(F, ALIAS)                                \
    F(velm_effect_ring_reset, 0x801DBFA0, 0x10)                             \
    /* f12 x, f14 y, a2 z, a3 size (float bits); reached by its address. */ \
    F(velm_effect_ring_spawn, 0x801DBFB0, 0x130)                            \
    F(velm_effect_ring_age, 0x801DC0E0, 0x8C)                               \
    F(velm_effect_ring_draw, 0x801DC16C, 0xD0)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_EFFECT_RING)
VELM_FUNCTION_NAME_ALIAS(section03, velm_contact_frame_reset, velm_effect_ring_reset)
VELM_FUNCTION_NAME_ALIAS(section03, velm_effect_records_step, velm_effect_ring_age)
VELM_FUNCTION_NAME_ALIAS(section03, velm_effect_records_draw, velm_effect_ring_draw)

namespace game::section03 {

constexpr std::int32_t kEffectRingFirst = 1300;
constexpr std::int32_t kEffectRingEnd = 1350;
// The next ring record a spawn takes; kEffectRingEnd or more when the tick's ring is used up.
constexpr std::uint32_t kEffectRingCursor = 0x80218330;
constexpr std::int16_t kEffectRingLifetime = 10;
constexpr std::uint32_t kEffectRingModelAsset = 776;

}  // namespace game::section03
