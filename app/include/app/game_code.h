#pragma once
// The translated game as program entry registers it: its section table, its boot entry, the
// routine every guest thread runs first and the functions whose entry the overlay tracking hooks. The program runs translated_game(); tests run program
// entry with stand-ins.

#include "runtime/guest_context.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"

namespace app {

struct GameCode {
    runtime::SectionTable sections;
    guest_func entry;
    guest_func thread_start;
    runtime::OverlayHooks overlay_hooks{};
};

GameCode translated_game();

}  // namespace app
