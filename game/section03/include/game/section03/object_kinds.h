#pragma once
// The small routines the world section's object kinds share: the per-frame routines that only
// offer the tick to the native enemy layer, kind 135's, which watches the player with the object
// library's routines, the current object's first animation, and the gate of area 150's objects. The kinds and their routines are the section's kind table (kind_table.h).

#include "game/function_table.h"
#include "game/section03/object_orientation.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_OBJECT_KINDS(F, ALIAS)           \
    F(velm_kind135_update, 0x801E9428, 0x5C)            \
    F(velm_kind110_update, 0x801EA4D4, 0x8)             \
    F(velm_kind535_update, 0x801EAE54, 0x18)            \
    F(velm_kind544_update, 0x801EAF68, 0x54)            \
    /* a0 n (s16) -> v0 1 or 0. */                      \
    F(velm_area150_gate_value, 0x801EB140, 0x44)        \
    /* a0 n (s16) -> v0 1 or 0. */                      \
    F(velm_area150_gate, 0x801EB184, 0x40)              \
    F(velm_current_object_start_once, 0x801EB824, 0x40) \
    F(velm_current_object_state1_start, 0x801EB864, 0x3C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_OBJECT_KINDS)
// Kind 135's behaviour while it is normal: the object library's routine that faces the player.
VELM_FUNCTION_NAME_ALIAS(section03, velm_kind135_active, velm_object_watch_player)

namespace game::section03 {

// The area whose objects the area-150 gate lets appear, and the event flag of its second variant.
constexpr std::int16_t kGatedArea = 150;
constexpr std::int32_t kGatedAreaSecondVariantFlag = 3;

}  // namespace game::section03
