#pragma once
// The fog every minigame sets once and every 3D draw emits, and the scene objects: a placement
// list streamed into a range of object records while its entries are within 16000 units of the
// view point, drawn relative to the view point in two passes.

#include "game/function_table.h"
#include "game/section03/render_state.h"

namespace game::section20 {
// The framework's copy of the world's fog clear, which the minigames reach by its address.
constexpr std::uint32_t kFrameworkFogClear = 0x801B8F64;
}  // namespace game::section20

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_MINIGAME_SCENE(F, ALIAS)                                                \
    /* a0-a3 red, green, blue, alpha; stack near, far. */                                      \
    F(velm_minigame_fog_set, 0x801B8ED0, 0x3C)                                                 \
    F(velm_minigame_apply_fog, 0x801B8F0C, 0x58)                                               \
    /* The world's routine, which the framework carries too. */                                \
    ALIAS(velm_world_fog_clear, game::section20::kFrameworkFogClear, 0x24)                     \
    /* a0 flag-array length, a1 first slot, a2 end slot, a3 ROM table, stack item; v0 list. */ \
    F(velm_minigame_scene_setup, 0x801B8F88, 0xC0)                                             \
    F(velm_minigame_scene_free, 0x801B9048, 0x30)                                              \
    /* f12 x, f14 y, a2 z (float bits); v0 1 inside. */                                        \
    F(velm_minigame_scene_in_range, 0x801B9078, 0x70)                                          \
    F(velm_minigame_stream_scene_objects, 0x801B90E8, 0x278)                                   \
    /* a0 0: the class-24 pass, nonzero: the class-25 pass. */                                 \
    F(velm_minigame_draw_objects, 0x801B9360, 0x294)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_MINIGAME_SCENE)
