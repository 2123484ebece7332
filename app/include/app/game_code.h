#pragma once
// The translated game as program entry registers it: its section table, its boot entry and the
// routine every guest thread runs first. The program runs translated_game(); tests run program
// entry with stand-ins.

#include "runtime/guest_context.h"
#include "runtime/sections.h"

namespace app {

struct GameCode {
    runtime::SectionTable sections;
    guest_func entry;
    guest_func thread_start;
};

GameCode translated_game();

}  // namespace app
