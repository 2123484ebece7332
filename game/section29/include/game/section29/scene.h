#pragma once
// The scene: the entry that builds it, the set-up list with its stub, the standing objects'
// set-up (the stage model, figures, companions, the shared panels, cursors; the lane object's
// set-up and draw, which no routine calls) and the DRAW process with the objects' draws.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section25/minigame_draw_object.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_SCENE(F, ALIAS)                                     \
    /* The quarter-screen object draw, shared with section 25. */          \
    ALIAS(velm_minigame_draw_object, 0x801C3700, 0x8C)                     \
    /* The kernel's filled rectangle, which the section carries too. */    \
    ALIAS(velm_draw_filled_rect, 0x801C3CC0, 0x210)                        \
    F(velm_s29_stage_create, 0x801C4B04, 0x6C)                             \
    /* a0 pass. */                                                         \
    F(velm_s29_stage_draw, 0x801C4B70, 0x30)                               \
    /* a0 player p, for each set-up below; a0 p, a1 pass for each draw. */ \
    F(velm_s29_figure_setup, 0x801C4D10, 0x358)                            \
    F(velm_s29_figure_draw, 0x801C5364, 0x70)                              \
    /* The companion's set-up. */                                          \
    F(velm_s29_mini_801C53D4, 0x801C53D4, 0x140)                           \
    F(velm_s29_companion_draw, 0x801C561C, 0x50)                           \
    /* Nothing calls the lane object's set-up and draw. */                 \
    F(velm_s29_lane_object_setup, 0x801C566C, 0x8C)                        \
    F(velm_s29_lane_object_draw, 0x801C5754, 0x50)                         \
    /* No argument: all 36 panels. */                                      \
    F(velm_s29_panels_setup, 0x801C57A4, 0x240)                            \
    F(velm_s29_panels_draw, 0x801C5B58, 0x80)                              \
    F(velm_s29_throw_object_draw, 0x801C5FE0, 0x80)                        \
    F(velm_s29_cursor_setup, 0x801C6090, 0xCC)                             \
    F(velm_s29_cursor_draw, 0x801C6820, 0x60)                              \
    /* Returns at once; nothing calls it. */                               \
    F(velm_s29_empty_routine, 0x801C7060, 0x8)                             \
    F(velm_s29_setup, 0x801C7410, 0xC0)                                    \
    /* Two entries of one body, chosen by the mode argument. */            \
    F(velm_s29_setup_stub, 0x801C74D0, 0x1C)                               \
    ALIAS(velm_s29_setup_stub, 0x801C74EC, 0x1C)                           \
    /* The DRAW process. */                                                \
    F(velm_s29_draw, 0x801C7864, 0x170)                                    \
    F(velm_s29_entry, 0x801C79D4, 0x14C)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_SCENE)

namespace game::section29 {

// The set-up stub's entry the entry takes for every mode argument but 1.
constexpr std::uint32_t kSetupStubOther = 0x801C74EC;

// The section's data the scene reads: the figures' items by character (models, sprite images,
// six rows of animations), their sprite part's script, and the board's half extent (s32).
constexpr std::uint32_t kFigureModels = 0x801C7BBC;
constexpr std::uint32_t kFigureSprites = 0x801C7BC8;
constexpr std::uint32_t kFigureAnimations = 0x801C7BD4;
constexpr std::uint32_t kFigureSpriteScript = 0x801C7B98;
constexpr std::uint32_t kBoardHalfExtent = 0x801C7D70;

constexpr std::uint32_t kFirstCompanionRecord = 67;

}  // namespace game::section29
