#pragma once
// The game's screen fade in guest RAM, as the fade clock reads it and writes it back.

#include "native/fade_clock.h"

#include "runtime/guest_memory.h"

namespace velm::native_time {

NativeFadeSnapshot native_game_fade_read(const GuestMemory& mem);
void native_game_fade_write(const GuestMemory& mem, const NativeFadeLevel& fade);

}  // namespace velm::native_time
