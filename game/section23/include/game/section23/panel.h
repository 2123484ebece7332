#pragma once
// The command panel at the bottom of the screen: a button for each of the three commands, lit
// while its command was the last one given (the highlight step, game/section23/displays.h), and
// the commands' labels above the buttons.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_PANEL(F, ALIAS)               \
    F(velm_s23_load_panel_images, 0x801C3680, 0x210) \
    F(velm_s23_draw_panel, 0x801C3958, 0x2F8)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_PANEL)

namespace game::section23 {

// The button items of the section's data: two rows of three s32 (ROM table 0), the normal images
// of commands 0, 1 and 2, then their lit images.
constexpr std::uint32_t kPanelButtonItems = 0x801C8330;

}  // namespace game::section23
