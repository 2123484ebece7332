#pragma once
// The scene: the entry that builds it, the set-up list with its stub, the standing objects'
// set-up (the stage model, figures, companions, lane objects, panels, cursors) and the DRAW
// process with the objects' draws.

#include "game/function_table.h"
#include "game/section25/minigame_draw_object.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_SCENE(F, ALIAS)                                     \
    /* The quarter-screen object draw, shared with section 25. */          \
    ALIAS(velm_minigame_draw_object, 0x801C3700, 0x8C)                     \
    F(velm_s27_stage_create, 0x801C4430, 0xB0)                             \
    /* a0 pass. */                                                         \
    F(velm_s27_stage_draw, 0x801C44E0, 0x30)                               \
    /* a0 player p, for each set-up below; a0 p, a1 pass for each draw. */ \
    F(velm_s27_figure_setup, 0x801C4680, 0x31C)                            \
    F(velm_s27_figure_draw, 0x801C4CB0, 0x70)                              \
    /* The companion's set-up. */                                          \
    F(velm_s27_mini_801C4D20, 0x801C4D20, 0x138)                           \
    F(velm_s27_companion_draw, 0x801C4F74, 0x50)                           \
    F(velm_s27_lane_object_setup, 0x801C4FC4, 0x8C)                        \
    F(velm_s27_lane_object_draw, 0x801C50AC, 0x50)                         \
    F(velm_s27_panels_setup, 0x801C50FC, 0x218)                            \
    F(velm_s27_panels_draw, 0x801C55C8, 0xAC)                              \
    F(velm_s27_throw_object_draw, 0x801C5A94, 0x80)                        \
    F(velm_s27_cursor_setup, 0x801C5B3C, 0xD8)                             \
    F(velm_s27_cursor_draw, 0x801C6490, 0x60)                              \
    F(velm_s27_setup, 0x801C6750, 0xBC)                                    \
    /* Two entries of one body, chosen by the mode argument. */            \
    F(velm_s27_setup_stub, 0x801C680C, 0x1C)                               \
    ALIAS(velm_s27_setup_stub, 0x801C6828, 0x1C)                           \
    /* The DRAW process. */                                                \
    F(velm_s27_draw, 0x801C6B90, 0x134)                                    \
    F(velm_s27_entry, 0x801C6CC4, 0x14C)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_SCENE)

namespace game::section27 {

// The set-up stub's entry the entry takes for every mode argument but 1.
constexpr std::uint32_t kSetupStubOther = 0x801C6828;

// The section's data the scene reads: the figures' items by character (models, sprite images,
// six rows of animations) and their sprite part's script.
constexpr std::uint32_t kFigureModels = 0x801C6EA0;
constexpr std::uint32_t kFigureSprites = 0x801C6EAC;
constexpr std::uint32_t kFigureAnimations = 0x801C6EB8;
constexpr std::uint32_t kFigureSpriteScript = 0x801C6E7C;

// The object records of a player's nine panels.
constexpr std::uint32_t kFirstCompanionRecord = 64;

}  // namespace game::section27
