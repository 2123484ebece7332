#pragma once
// The spawn-point editor's drawn things: the cursor record with the model of the kind it would
// place, the spawned objects, and the one shadow record posed under the cursor and under every
// spawned object in turn.

#include "game/function_table.h"
#include "game/section03/object_pool.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SPAWN_EDITOR_DRAWING(F, ALIAS)    \
    /* a0 pass 0 or 1. */                                \
    F(velm_spawn_editor_draw_objects, 0x801F7BDC, 0x118) \
    F(velm_spawn_editor_create_cursor, 0x801F8AF8, 0xDC) \
    /* a0 pass 0 or 1. */                                \
    F(velm_spawn_editor_draw_cursor, 0x801F9130, 0xE0)   \
    F(velm_spawn_editor_create_shadow, 0x801F9398, 0x98) \
    /* a0 the record under which the shadow is drawn. */ \
    F(velm_spawn_editor_draw_shadow, 0x801F9430, 0x23C)  \
    F(velm_spawn_editor_draw_shadows, 0x801F966C, 0x74)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SPAWN_EDITOR_DRAWING)

namespace game::section03::spawn_editor {

constexpr std::uint32_t kCursorSlot = 1;
constexpr std::uint32_t kEditorShadowRecord = object_record_address(197);
constexpr std::int32_t kEditorShadowModelItem = 775;

}  // namespace game::section03::spawn_editor
