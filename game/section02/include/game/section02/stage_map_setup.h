#pragma once
// The stage map's set-up: a chapter start's game state, the screen's images, camera and the
// message scene's models, and, by the mode argument, the map shown or a new game sent on at once.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_STAGE_MAP_SETUP(F, ALIAS)     \
    F(velm_stage_map_load_assets, 0x801B9118, 0x5E0) \
    F(velm_s2_menu_801BB704, 0x801BB704, 0x2DC)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_STAGE_MAP_SETUP)

namespace game::section02 {

constexpr std::uint32_t kMapAssetList = 0x801C3818;

// The message scene's second object: four models of the point's scene.
constexpr std::uint32_t kMapSceneModels = 0x804B1E68;

}  // namespace game::section02
