#pragma once
// The fixed blocks of state commands with which drawing code switches between its kinds of
// picture: lit depth-tested 3D, the same with fog, textured 2D rectangles, and one fixed list.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_RENDER_STATE(F, ALIAS)                                                \
    F(velm_dl_call_fixed_list, 0x80029274, 0x2B8)                                            \
    F(velm_dl_set_3d_render_state, 0x80029D48, 0x134)                                        \
    /* a0-a3 fog red, green, blue, alpha (low 8 bits); stack words 5, 6 fog near and far. */ \
    F(velm_dl_set_fog, 0x80029E7C, 0x230)                                                    \
    F(velm_dl_set_2d_texture_mode, 0x8002A724, 0x120)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_RENDER_STATE)
// The menus name the 2D state block after the untextured shaded drawing it sets up around images.
VELM_FUNCTION_NAME_ALIAS(section00, velm_dl_set_shade_mode, velm_dl_set_2d_texture_mode)
