#pragma once
// Every job table of section 3, the world module (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section03::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section03/debug_text_pages.h"
#include "game/section03/gauge.h"
#include "game/section03/screen_wipe.h"

#define VELM_SECTION03_JOBS(F, ALIAS)         \
    VELM_SECTION03_DEBUG_TEXT_PAGES(F, ALIAS) \
    VELM_SECTION03_SCREEN_WIPE(F, ALIAS)      \
    VELM_SECTION03_GAUGE(F, ALIAS)
