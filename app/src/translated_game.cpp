#include "app/game_code.h"

#include "game/section.h"
#include "game/section00/boot.h"
#include "game/section00/overlay_hooks.h"
#include "game/section00/scene_reset.h"

namespace app {

GameCode translated_game() {
    return {game::section_table(), velm_entry, velm_do_nothing, game::section00::kOverlayHooks};
}

}  // namespace app
