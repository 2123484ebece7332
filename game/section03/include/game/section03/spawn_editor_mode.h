#pragma once
// Game mode 20, the spawn-point editor: it runs on the world module, loads the current area's
// room and spawn list, and lets the user place, browse and delete spawn points while the list's
// objects spawn and despawn around the view point as in play. This job holds the mode's entry,
// its update and draw, the room set-up, the editor camera and the status text; the spawn list is
// the job spawn_editor_list, the cursor spawn_editor_cursor, the drawn objects and shadows
// spawn_editor_drawing.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SPAWN_EDITOR_MODE(F, ALIAS)             \
    F(velm_spawn_editor_load_room_contents, 0x801F70B0, 0x128) \
    F(velm_spawn_editor_load_room, 0x801F71D8, 0xB4)           \
    F(velm_spawn_editor_selection_reset, 0x801F9210, 0xC)      \
    /* a0 camera record. */                                    \
    F(velm_spawn_editor_camera_control, 0x801F96E0, 0x138)     \
    F(velm_spawn_editor_camera_reset, 0x801F9818, 0x54)        \
    F(velm_spawn_editor_camera_update, 0x801F986C, 0x20)       \
    F(velm_spawn_editor_sub_mode_reset, 0x801F988C, 0xC)       \
    F(velm_spawn_editor_sub_mode_toggle, 0x801F9898, 0x40)     \
    F(velm_spawn_editor_draw_status, 0x801F98D8, 0x280)        \
    F(velm_spawn_editor_update, 0x801F9B58, 0x130)             \
    F(velm_spawn_editor_draw, 0x801F9C88, 0x13C)               \
    F(velm_spawn_editor_entry, 0x801F9DC4, 0x25C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SPAWN_EDITOR_MODE)

namespace game::section03::spawn_editor {

// The camera the editor looks through; its target stays put while the view point moves.
constexpr std::uint32_t kCamera = game::section00::kSceneRecords;
// The native UI frame's bit for the editor: with it, the UI frame applies the camera's held-button
// steps in fractions of a tick.
constexpr std::uint32_t kEditorScreenBit = 0x2000;
// The kind the cursor starts with.
constexpr std::int16_t kFirstCursorKind = 264;

}  // namespace game::section03::spawn_editor
