#pragma once
// The scenes the frame gates tell apart: the overlays by their cartridge address and the process
// entries of their screens. Section 0's words come from its own headers.

#include "game/section01/addresses.h"
#include "game/section02/addresses.h"
#include "game/section02/boot_screen.h"
#include "game/section02/continue_screen.h"
#include "game/section02/ending_drawing.h"
#include "game/section02/ending_screen.h"
#include "game/section02/file_screen.h"
#include "game/section02/file_screen_drawing.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section02/stage_map_update.h"
#include "game/section02/title_screen.h"
#include "game/section03/addresses.h"
#include "game/section03/spawn_editor_mode.h"
#include "game/section03/world_module.h"
#include "game/section49/addresses.h"
#include "game/section49/debug_menu.h"
#include "game/section49/quad_viewer.h"
#include "game/section49/resource_viewer.h"

#include <cstdint>

namespace velm::native_session::scene {

// Overlay sections by cartridge address.
constexpr std::uint32_t kItemSection = game::section01::kRomAddress;
constexpr std::uint32_t kMenuSection = game::section02::kRomAddress;
constexpr std::uint32_t kWorldSection = game::section03::kRomAddress;
constexpr std::uint32_t kTextPageSection = game::section49::kRomAddress;

// Process entries (slot 0 update, slot 1 draw) of the screens the gates name.
struct EntryPair {
    std::uint32_t update;
    std::uint32_t draw;
};
constexpr EntryPair kBootScreen{game::section02::fn::velm_boot_screen_update,
                                game::section02::fn::velm_boot_screen_draw};
constexpr EntryPair kWorldModule{game::section03::fn::velm_world_update, game::section03::fn::velm_world_draw};
constexpr EntryPair kAuxiliaryStartup{game::section49::fn::velm_debug_menu_update,
                                      game::section49::fn::velm_debug_menu_draw};
constexpr EntryPair kAuxiliaryCamera{game::section49::fn::velm_quad_viewer_update,
                                     game::section49::fn::velm_quad_viewer_draw};
constexpr EntryPair kAuxiliarySelector{game::section49::fn::velm_resource_viewer_update,
                                       game::section49::fn::velm_s49_remaining_801B70A8};
constexpr EntryPair kWorldCamera{game::section03::fn::velm_spawn_editor_update,
                                 game::section03::fn::velm_spawn_editor_draw};
// The menu overlay's screens.
constexpr EntryPair kContinueScreen{game::section02::fn::velm_continue_update, game::section02::fn::velm_continue_draw};
constexpr EntryPair kFileScreen{game::section02::fn::velm_s2_menu_801BFAA4, game::section02::fn::velm_file_screen_draw};
constexpr EntryPair kTitleScreen{game::section02::fn::velm_title_screen_update,
                                 game::section02::fn::velm_title_screen_draw};
constexpr EntryPair kEndingScreen{game::section02::fn::velm_ending_update, game::section02::fn::velm_ending_draw};
constexpr EntryPair kStageMapScreen{game::section02::fn::velm_s2_menu_801BB52C,
                                    game::section02::fn::velm_stage_map_draw};

// The boot screen's no-controller flag, leave countdown and logo timer.
constexpr std::uint32_t kBootNoController = game::section02::kBootNoController;
constexpr std::uint32_t kBootLeaveCountdown = game::section02::kBootLeaveCountdown;
constexpr std::uint32_t kBootLogoTimer = game::section02::kBootLogoTimer;

}  // namespace velm::native_session::scene
