#pragma once
// The small overlays the drawing pass shows over the game's picture, whether the menu is open or
// not: the autosave result, the FPS meter, the cheats marker and, for a while after the start, the
// pointer to a settings problem.

#include "app/autosave.h"

#include <optional>

namespace app::menu {

struct OverlayState {
    AutosaveResult autosave = AutosaveResult::kNone;
    bool show_fps = false;
    std::optional<double> fps;  // none before the meter's first sample
    bool cheats_active = false;
    bool settings_notice = false;  // a settings file had a problem at start: point to the menu
};

// Inside an ImGui frame; `scale` is the pass's.
void draw_overlays(const OverlayState& state, float scale);

}  // namespace app::menu
