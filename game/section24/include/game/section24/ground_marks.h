#pragma once
// The marks on the ground under the shots (slots 60-69) and the targets (slots 200-299, slot
// j + 100 under target j): a flat model drawn in the slope of the ground below its owner. A shot's
// mark is attached when it is fired and released by the first draw that finds its shot gone; a
// target's is made by the entry and stays, undrawn once its target is gone.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_GROUND_MARKS(F, ALIAS)         \
    /* a0 owner (shot) slot. */                       \
    F(velm_s24_attach_shot_mark, 0x801C4844, 0x110)   \
    /* a0 mark slot, a1 the owner's object. */        \
    F(velm_s24_draw_shot_mark, 0x801C4954, 0x1F8)     \
    /* a0 mark slot. */                               \
    F(velm_s24_shot_mark_draw_step, 0x801C4B4C, 0x9C) \
    /* a0 target slot. */                             \
    F(velm_s24_create_target_mark, 0x801C5934, 0x94)  \
    /* a0 mark slot, a1 the target's object. */       \
    F(velm_s24_draw_target_mark, 0x801C59C8, 0x1F0)   \
    /* a0 target slot. */                             \
    F(velm_s24_target_mark_draw_step, 0x801C5BB8, 0x6C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_GROUND_MARKS)
// The DRAW process names the two draw steps by the pairs they draw.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_object_pair, velm_s24_shot_mark_draw_step)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_item_pair, velm_s24_target_mark_draw_step)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_item_shadow_create, velm_s24_create_target_mark)

namespace game::section24 {

constexpr std::uint32_t kFirstShotMark = 60;
constexpr std::uint32_t kShotMarkEnd = 70;
// The owner word (s32, the shot's slot) of mark slot m.
constexpr std::uint32_t kShotMarkOwners = 0x801CA388;
constexpr std::uint32_t shot_mark_owner(std::uint32_t mark) { return kShotMarkOwners + 4 * mark; }
// Target j's mark lies this many slots on.
constexpr std::uint32_t kTargetMarkOffset = 100;
constexpr std::int32_t kMarkModelItem = 775;
constexpr float kShotMarkScale = 0.5f;
constexpr float kTargetMarkScale = 2.4f;
// Marks are drawn within 1200 units of the view point, whatever the draw-distance setting.
constexpr float kMarkRangeSquared = 1440000.0f;

}  // namespace game::section24
