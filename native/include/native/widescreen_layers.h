#pragma once
// Widescreen placement of the game's 2D layers: around the routines that draw HUD items, menus,
// fades and backgrounds the game calls a begin and an end hook with a layer code; the begin chooses
// where the layer belongs on a wide screen and writes the renderer's extended commands ahead of the
// layer's own, the end puts back the placement in force before.

#include "runtime/guest_context.h"

#include <cstdint>
#include <vector>

namespace velm::native_session {

struct WidescreenLayerState {
    std::uint32_t horizontal = 2048;  // below 0x800 an anchor in 1/1024 of the width; 2048 none
    std::uint32_t mode = 2;
    std::uint32_t vertical = 2048;
    std::uint8_t layer9_flag = 0;
    std::uint16_t reserved0 = 0;
    std::uint8_t reserved1 = 0;

    bool operator==(const WidescreenLayerState&) const = default;
};

struct WidescreenLayerRecord {
    WidescreenLayerState state;
    std::uint32_t display_list = 0;  // where the layer's own commands begin
};

// The settings a frame is drawn with, latched at its begin.
struct WidescreenSettings {
    bool expand = false;    // aspect_ratio "Expand"
    bool full_hud = false;  // hud_layout "Full"
};

inline constexpr std::uint32_t kWidescreenNoAnchor = 2048;

// Writes one command at the display-list pointer, which must lie in a frame arena.
void native_widescreen_emit_command(std::uint8_t* rdram, std::uint32_t word0, std::uint32_t word1);
void native_widescreen_emit_state(std::uint8_t* rdram);
void native_widescreen_frame_begin(std::uint8_t* rdram, WidescreenSettings settings);
void velm_native_widescreen_layer_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t layer);
void velm_native_widescreen_layer_end(std::uint8_t* rdram, guest_context* ctx, std::uint32_t layer);
void native_widescreen_reset();
std::uint32_t native_widescreen_expand_latched();
std::uint32_t native_widescreen_full_hud_latched();

const WidescreenLayerState& widescreen_layer_state();
// Puts a placement in force and writes what changed, for a draw the hooks make themselves.
void native_widescreen_place(std::uint8_t* rdram, const WidescreenLayerState& state);

// Fills the layer slots, each behind the native session's error boundary.
void install_widescreen_hooks();

}  // namespace velm::native_session
