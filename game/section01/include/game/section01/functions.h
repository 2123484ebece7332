#pragma once
// Every job table of section 1, the common overlay (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section01::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section01/text_slots.h"
#include "game/section01/window_boxes.h"
#include "game/section01/window_frames.h"

// One line per job; the closing comment lets a new job join by one added line.
#define VELM_SECTION01_JOBS(F, ALIAS)       \
    VELM_SECTION01_WINDOW_FRAMES(F, ALIAS)  \
    VELM_SECTION01_WINDOW_BOXES(F, ALIAS)   \
    VELM_SECTION01_TEXT_DRAWING(F, ALIAS)   \
    VELM_SECTION01_MESSAGE_WINDOW(F, ALIAS) \
    VELM_SECTION01_TEXT_SLOTS(F, ALIAS)     \
    VELM_SECTION01_GAME_STATE(F, ALIAS)     \
    /* end of the section's jobs */
