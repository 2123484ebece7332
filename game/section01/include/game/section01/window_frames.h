#pragma once
// The textured window frames: four image pieces whose edge texels stretch over the frame's sides
// and interior, in a large size (the message window's) and a small one.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION01_WINDOW_FRAMES(F, ALIAS)                                                    \
    F(velm_window_frame_load_assets, 0x801B3770, 0xB0)                                            \
    /* a0 mode (nonzero: a3 and stack word 5 are the right and bottom edges, else the width and \
       height), a1 x, a2 y. */ \
    F(velm_window_draw_frame, 0x801B3820, 0xAEC)                                                  \
    F(velm_window_load_assets, 0x801B430C, 0xB0)                                                  \
    /* As velm_window_draw_frame. */                                                              \
    F(velm_window_draw_frame_b, 0x801B43BC, 0xBDC)

VELM_SECTION_FUNCTIONS(section01, VELM_SECTION01_WINDOW_FRAMES)
// The menus name the frame images' loader after the common images it loads.
VELM_FUNCTION_NAME_ALIAS(section01, velm_common_load_assets, velm_window_frame_load_assets)

namespace game::section01 {

// The asset handles (halfwords) of the pieces top-left, bottom-left, top-right, bottom-right.
constexpr std::uint32_t kLargeFrameHandles = 0x801B8938;
constexpr std::uint32_t kSmallFrameHandles = 0x801B8930;

}  // namespace game::section01
