#pragma once
// A stand-in for the game whose entry, as the game's does, starts the game's first thread and
// returns: what that thread meets is met on a thread of the game's own, not the Game Start Thread.

#include "app/game_code.h"

namespace app_test {

// The game code for program entry: its one section, loaded with the boot segment, holds the
// thread's function, which runs `body`. One such game a process.
app::GameCode game_with_one_thread(guest_func body);

}  // namespace app_test
