#pragma once
// What the stage map draws each frame: the map bitmap scrolled to the view, the point markers and
// the current point's name, the bobbing walker, the header with the save and quit prompts, the
// message scene's models, a closed gate's info panel, the message window and the direction arrows.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_STAGE_MAP_DRAWING(F, ALIAS)   \
    /* a0 x, a1 y. */                                \
    F(velm_stage_map_draw_cursor, 0x801B96F8, 0x9D4) \
    F(velm_stage_map_draw_bitmap, 0x801BA0CC, 0x78C) \
    F(velm_stage_map_draw_walker, 0x801BA858, 0x5A4) \
    F(velm_stage_map_draw, 0x801BB648, 0xBC)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_STAGE_MAP_DRAWING)

namespace game::section02 {

// The section's data the drawing reads: the cursor's frame per counter value (s16), the walker's
// bob steps (doubles), the prompts' strings and the info panel's lines.
constexpr std::uint32_t kMapCursorFrames = 0x801C3AFC;
constexpr std::uint32_t kMapBobRiseStep = 0x801C5330;
constexpr std::uint32_t kMapBobFallStep = 0x801C5338;
constexpr std::uint32_t kMapQuitQuestion = 0x801C5340;
constexpr std::uint32_t kMapChoiceLine = 0x801C5358;
constexpr std::uint32_t kMapSaveQuestion = 0x801C5370;

// The map bitmap's rows go to the screen in strips of two.
constexpr std::uint32_t kMapStripRows = 2;

}  // namespace game::section02
