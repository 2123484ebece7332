#pragma once
// Mode 91, the quad-animation viewer: shows one quad animation at the origin, lets the player
// turn camera 0 around it, and returns to the debug menu with A.

#include "game/function_table.h"
#include "game/section49/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION49_QUAD_VIEWER(F, ALIAS)              \
    F(velm_quad_viewer_camera_control, 0x801B5788, 0x250) \
    F(velm_quad_viewer_update, 0x801B59D8, 0x98)          \
    F(velm_quad_viewer_draw, 0x801B5A70, 0x258)           \
    F(velm_quad_viewer_entry, 0x801B5CC8, 0xEA8)

VELM_SECTION_FUNCTIONS(section49, VELM_SECTION49_QUAD_VIEWER)

namespace game::section49 {

// The three asset indices whose data make up the animation (frame script and quad layout,
// texture, palette; no code of the overlay sets them), the animation's control record and the
// leave counter.
constexpr std::uint32_t kQuadAssetA = 0x801B7D70;
constexpr std::uint32_t kQuadAssetB = 0x801B7D54;
constexpr std::uint32_t kQuadAssetC = 0x801B7D58;
constexpr std::uint32_t kQuadControlRecord = 0x801B7D5C;
constexpr std::uint32_t kQuadLeaveCounter = 0x801B7D6C;

// The object record that carries the animation's position and matrix.
constexpr std::uint32_t kQuadRecord = 20;

// The screen bit of the viewer's camera control. The native UI frame tells the viewer from the
// spawn-point editor, which marks the same bit, by the scene kind, and steps the viewer's cameras
// between ticks by the viewer's own rule (2 degrees, 50 units, cameras 1 to 3).
constexpr std::uint32_t kQuadViewerScreenBit = 0x2000;

// Steps of the viewer with no entry of their own in the function list. The set-up the entry ends
// with: record 20 live at the origin and the animation built from the three assets' data, when
// all three are loaded. The draw of the live records 0 to 2 and the title.
void velm_quad_viewer_init(std::uint8_t* rdram, guest_context* ctx);
void velm_quad_viewer_draw_objects(std::uint8_t* rdram, guest_context* ctx);
void velm_quad_viewer_draw_title(std::uint8_t* rdram, guest_context* ctx);

// Routines kept beside the viewer that no code calls and no process installs: a probe that
// allocates and frees 1200 bytes of the game heap; records 0 to 2 made live showing the overlay's
// display list at x 0, 200 and 400; their draw with the matrices as they stand; and a four-view
// draw of the scene under cameras 0 to 3.
void velm_s49_heap_probe(std::uint8_t* rdram, guest_context* ctx);
void velm_s49_spin_objects_create(std::uint8_t* rdram, guest_context* ctx);
void velm_s49_objects_draw_loaded(std::uint8_t* rdram, guest_context* ctx);
void velm_quad_viewer_draw_alternate(std::uint8_t* rdram, guest_context* ctx);

}  // namespace game::section49
