#pragma once
// The three small overlays the drawing pass shows over the game's picture, whether the menu is open
// or not: the autosave result, the FPS meter and the cheats marker.

#include "app/autosave.h"

#include <optional>

namespace app::menu {

struct OverlayState {
    AutosaveResult autosave = AutosaveResult::kNone;
    bool show_fps = false;
    std::optional<double> fps;  // none before the meter's first sample
    bool cheats_active = false;
};

// Inside an ImGui frame; `scale` is the pass's.
void draw_overlays(const OverlayState& state, float scale);

}  // namespace app::menu
