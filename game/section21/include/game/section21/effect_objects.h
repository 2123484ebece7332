#pragma once
// The race's short-lived effects at a player's body: a pool that rises and a pool that sinks, each
// effect shrinking its model over its last ticks; and the showcase object every view draws.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_EFFECT_OBJECTS(F, ALIAS)          \
    /* a0 object n (20..51). */                          \
    F(velm_s21_rising_effect_create, 0x801C4D24, 0xB4)   \
    F(velm_s21_rising_effect_update, 0x801C4DD8, 0x110)  \
    F(velm_s21_rising_effect_draw, 0x801C4EE8, 0x110)    \
    /* a0 player n (0..3), a1 the player's body. */      \
    F(velm_s21_rising_effect_spawn, 0x801C4FF8, 0x114)   \
    /* a0 object n (60..91). */                          \
    F(velm_s21_sinking_effect_create, 0x801C510C, 0xB4)  \
    F(velm_s21_sinking_effect_update, 0x801C51C0, 0x110) \
    F(velm_s21_sinking_effect_draw, 0x801C52D0, 0x110)   \
    /* a0 player n (0..3), a1 the player's body. */      \
    F(velm_s21_sinking_effect_spawn, 0x801C53E0, 0x114)  \
    F(velm_s21_showcase_object_create, 0x801C54F4, 0x90)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_EFFECT_OBJECTS)

namespace game::section21 {

// The effect of object n: its slot at the pool's base + 8n.
struct velm_s21_effect_slot : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kOwner = 0;
    static constexpr std::uint32_t kActive = 4;
    static constexpr std::uint32_t kTicks = 6;
    GuestField<std::int32_t> owner{this, kOwner};  // player n + 1; -1 free
    GuestField<std::int16_t> active{this, kActive};
    GuestField<std::int16_t> ticks{this, kTicks};
};

constexpr std::uint32_t kRisingEffects = 0x801CCE50;   // velm_s21_rising_effects
constexpr std::uint32_t kSinkingEffects = 0x801CCBB8;  // velm_s21_sinking_effects
constexpr std::uint32_t kFirstRisingEffect = 20;
constexpr std::uint32_t kFirstSinkingEffect = 60;
constexpr std::uint32_t kEffectsPerPool = 32;
constexpr std::uint32_t kShowcaseObject = 10;

}  // namespace game::section21
