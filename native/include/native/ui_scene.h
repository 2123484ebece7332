#pragma once
// The native UI frame's per-kind scene recipes and the stage map's drawing hooks, which move the
// covered scene's once-per-tick values to the frame's fraction f of the tick. Game thread only.

#include "game/section02/stage_map_drawing.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

// The open frame's recipe for its scene kind; every live write goes through the frame's log.
void native_ui_scene_evaluate(std::uint8_t* rdram, const guest_context* ctx);

// The in-world screens A, B (world modes 1, 2) and C (3), with the screen bits of the last tick.
void native_ui_world_screen_step(std::uint8_t* rdram, std::uint32_t mask, double f);

// The world's camera-mode dispatcher ran in the last recorded tick of an ordinary world scene.
bool native_ui_camera_dispatch_ran(std::uint8_t* rdram);

// The scene is a 2D scene the UI frame covers, at a divider of 2 or 3 and without the framebuffer
// background: a menu screen, a screen camera, or a world scene showing an in-world screen, fading,
// or whose camera dispatcher ran in the last recorded tick.
bool native_ui_common_scene(std::uint8_t* rdram);
// Installs native_ui_common_scene (runtime/native_hooks/native_programs.h).
void install_ui_scene_hooks();

// The stage map's view, walker and arrow pulse at f, with the screen bits of the last tick.
void native_ui_stage_map_step(std::uint8_t* rdram, std::uint32_t mask, double f);
// The map bitmap's drawing function (0x801BA0CC): at its begin (end 0) the display list's head is
// kept, at its end the texture coordinates drawn since move with the view's fraction.
inline constexpr std::uint32_t kUiStageMapBitmapDraw = game::section02::fn::velm_stage_map_draw_bitmap;
void native_ui_stage_map_draw_boundary(std::uint8_t* rdram, std::uint32_t end);

// Throws logic_error "Nested stage-map bitmap".
std::int32_t velm_native_stage_map_bitmap_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t adjust);
void velm_native_stage_map_bitmap_end(std::uint8_t* rdram, guest_context* ctx);
std::int32_t velm_native_stage_map_marker_offset(std::uint8_t* rdram, guest_context* ctx);

// Installs the three stage-map hooks (runtime/native_hooks/menu_screens.h).
void install_ui_stage_map_hooks();

}  // namespace velm::native_session
