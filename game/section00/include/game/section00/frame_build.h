#pragma once
// The main step (controllers, and one game step every N retraces), the frame build into a frame
// bank and the graphics task it sends to the scheduler.

#include "game/function_table.h"
#include "game/section00/addresses.h"
#include "runtime/guest_memory.h"

#include <array>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_FRAME_BUILD(F, ALIAS)                                               \
    F(velm_main_step, 0x800307F8, 0xE4)                                                    \
    /* a0 bank address. */                                                                 \
    F(velm_frame_build, 0x8002FF64, 0x160)                                                 \
    /* a0 microcode index, a1 flags (bit 0x40: reply with the bank's task-done record). */ \
    F(velm_gfx_task_send, 0x8002FE20, 0x144)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_FRAME_BUILD)
VELM_FUNCTION_NAME_ALIAS(section00, velm_update_step, velm_main_step)

namespace game::section00 {
constexpr std::uint32_t kCurrentBank = 0x80171CC0;
// The drawing code's per-frame words (the matrix slot counter first) the build clears before the
// draw pass.
constexpr std::array<std::uint32_t, 5> kPerFrameWords{kMatrixSlotCounter, 0x801A44E8, 0x80171594, 0x801AC6A0,
                                                      0x80171CBC};
constexpr std::uint32_t kCurrentWorkArea = 0x801B1608;
// The largest display-list length seen, in commands; the timing meter prints it.
// Alias: velm_dl_high_water
constexpr std::uint32_t kLongestDisplayList = 0x801AA65C;
// The fixed viewport of the resident data a microcode switch loads; it comes with the cartridge.
constexpr std::uint32_t kSwitchViewport = 0x8006FB00;
// Whether the frame in building is the first since the last game tick: the game step clears the
// drawn flag and every frame build sets it, the game loop's and the native session's alike. State a
// DRAW process steps moves on that frame only, and so keeps the game's speed at every frame rate.
inline bool first_frame_since_tick(GuestMemory mem) { return mem.u32(kDrawnFlag) == 0; }
}  // namespace game::section00
