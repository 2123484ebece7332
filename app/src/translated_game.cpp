#include "app/game_code.h"

#include "game/section.h"
#include "game/section00/boot.h"
#include "game/section00/game_modes.h"
#include "game/section00/overlay_hooks.h"
#include "game/section00/scene_reset.h"

namespace app {

GameCode translated_game() {
    // The mode switch loads what the sections built into the program declare.
    game::section00::register_game_modes(game::section_definitions());
    return {game::section_table(), velm_entry, velm_do_nothing, game::section00::kOverlayHooks};
}

}  // namespace app
