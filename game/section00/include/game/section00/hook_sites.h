#pragma once
// Section 0's native hook sites that hand the hook a site key: the guest address by which the hook
// tells its sites apart. One line per site: the key's name, the key, the hook, and the routine the
// site lies in. A site key is unique for its hook and lies inside its routine's MIPS code
// (tests/section00).

#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_properties.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION00_HOOK_SITES(X)                                                                                   \
    /* The start of a game step, after the controllers are read. */                                                    \
    X(kStepStartSite, 0x80030850, velm_native_model_animation_hook, velm_main_step)                                    \
    /* The first step of the heap region set-up: a0 region start, a1 region size. */                                   \
    X(kHeapRegionSite, fn::velm_heap_region_init, velm_native_model_animation_hook, velm_heap_region_init)             \
    /* The end of a model instance's creation: v0 the new instance. */                                                 \
    X(kModelCreatedSite, 0x8003B6B4, velm_native_model_animation_hook, velm_model_create)                              \
    /* The first step of each model-animation operation: a0 the instance. */                                           \
    X(kModelSetAnimationSite, fn::velm_model_set_animation, velm_native_model_animation_hook,                          \
      velm_model_set_animation)                                                                                        \
    X(kModelFreeChannelListSite, fn::velm_model_free_channel_list, velm_native_model_animation_hook,                   \
      velm_model_free_channel_list)                                                                                    \
    X(kModelFreeSite, fn::velm_model_free, velm_native_model_animation_hook, velm_model_free)                          \
    X(kModelSetAnimTimeSite, fn::velm_model_set_anim_time, velm_native_model_animation_hook, velm_model_set_anim_time) \
    X(kModelSetAnimPausedSite, fn::velm_model_set_anim_paused, velm_native_model_animation_hook,                       \
      velm_model_set_anim_paused)                                                                                      \
    X(kModelSetAnimHoldSite, fn::velm_model_set_anim_hold, velm_native_model_animation_hook, velm_model_set_anim_hold) \
    X(kModelEvaluateSite, fn::velm_s0_800393C4, velm_native_model_animation_hook, velm_s0_800393C4)                    \
    X(kModelAdvanceSite, fn::velm_model_advance_anim_time, velm_native_model_animation_hook,                           \
      velm_model_advance_anim_time)                                                                                    \
    /* The draw-state reset at the start of every scene. */                                                            \
    X(kDrawStateResetSite, fn::velm_draw_state_reset, velm_native_model_animation_hook, velm_draw_state_reset)

namespace game::section00::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION00_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section00::site
