#pragma once
// The two pools of ten effects the entry creates once and play runs again and again: the impact
// where a shot ends (slots 70-79) and the hit effect where a common target is hit (slots 80-89).
// An effect is hidden and paused while free; a flag word per slot says it runs.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_EFFECT_POOLS(F, ALIAS)            \
    /* a0 shot slot. */                                  \
    F(velm_s24_start_impact_effect, 0x801C4448, 0xF4)    \
    F(velm_s24_create_impact_effects, 0x801C453C, 0x13C) \
    /* a0 effect slot. */                                \
    F(velm_s24_impact_effect_step, 0x801C4678, 0xB8)     \
    /* a0 effect slot. */                                \
    F(velm_s24_draw_impact_effect, 0x801C4730, 0x114)    \
    /* a0 target slot. */                                \
    F(velm_s24_start_hit_effect, 0x801C5538, 0xF4)       \
    F(velm_s24_create_hit_effects, 0x801C562C, 0x13C)    \
    /* a0 effect slot. */                                \
    F(velm_s24_hit_effect_step, 0x801C5768, 0xB8)        \
    /* a0 effect slot. */                                \
    F(velm_s24_draw_hit_effect, 0x801C5820, 0x114)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_EFFECT_POOLS)
// The update process names the steps by the slots they run over.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_update_objects_70, velm_s24_impact_effect_step)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_update_objects_80, velm_s24_hit_effect_step)
// The DRAW process names the draws by the flag word that gates them.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_object_flagged_a, velm_s24_draw_impact_effect)
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_draw_object_flagged_b, velm_s24_draw_hit_effect)

namespace game::section24 {

struct EffectPool {
    std::uint32_t first;      // its ten slots from here
    std::uint32_t flag_base;  // s32 flag of slot n at flag_base + 4 n
    std::int32_t model_item, animation_item;
};
constexpr std::uint32_t kEffectPoolSize = 10;
constexpr EffectPool kImpactEffects{70, 0x801CA4B0, 553, 554};
constexpr EffectPool kHitEffects{80, 0x801CA288, 2857, 2858};
constexpr std::uint32_t effect_flag(const EffectPool& pool, std::uint32_t slot) { return pool.flag_base + 4 * slot; }

}  // namespace game::section24
