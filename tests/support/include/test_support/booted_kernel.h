#pragma once
// The kernel as the boot leaves it for a game mode that its first game process brings in, and the
// game loop's two passes, for the runs of whole game modes on the section fixture (a minigame, the
// world on the game image).

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace test_support {

// The two banks' framebuffers of a 320 x 240 screen; the sound system with its players idle and
// its request queue empty, so that the music and the effects a mode starts run the game's own
// sound interface; both passes switched on.
void plant_booted_kernel(const GuestMemory& mem);

// Starts the kernel's first game process in game mode `mode` with its argument: the next update
// pass loads the mode's overlays through the kernel's cartridge copies and runs its entry. The
// cartridge must be installed.
void start_first_game_process(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument);

// One game tick: the update pass, then the mode switch the pass asked for, as the game loop takes
// it with no frame in flight. Like the kernel's game step it clears the drawn flag, and the audio
// side has taken the sound requests posted before it.
void run_update_pass(std::uint8_t* rdram, guest_context* ctx);
// The update pass's processes alone, without the mode switch after them (which may load overlays):
// one guest routine that a check can run again from the state before it.
void run_update_processes(std::uint8_t* rdram, guest_context* ctx);
// The mode switch the update pass asked for, when it asked for one.
void run_pending_mode_switch(std::uint8_t* rdram, guest_context* ctx);
// One frame build's draw pass into the first bank's display list, from its start, with the
// per-frame words the build clears at 0; then, as the game loop and the native session after a
// frame build, the drawn flag is set.
void run_draw_pass(std::uint8_t* rdram, guest_context* ctx);

}  // namespace test_support
