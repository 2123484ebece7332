#pragma once
// The player driver, whose code is one in both twins up to what a throw does after its sound:
// section 27 resolves the throw at once, section 29 takes the panel under the cursor as the
// target. Each section runs it at its own address with its records and callees, and writes that
// step itself.

#include "game/minigame_recording.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

// The registers the driver keeps through its frame: the player in s0, its cursor record in s1
// and its throw record in s3.
struct DriverRegisters {
    game::recording::Gpr player;
    game::recording::Gpr cursor;
    game::recording::Gpr own_throw;
};

struct DriverCallee {
    std::uint32_t address;
    guest_func routine;
};

struct DriverLayout;

// What the section's driver does after the throw's sound, laid out in place; and what stands at
// the join of the frames without a throw, before the cursor step.
using DriverStep = void (*)(game::recording::RecordedRoutine& r, const DriverLayout& layout,
                            const DriverRegisters& registers);

struct DriverLayout {
    std::uint32_t rom;
    std::uint32_t routine;
    std::uint32_t phase;          // word
    std::uint32_t phase_counter;  // s16
    // The player records, 16 (section 27) or 28 (section 29) bytes apart, and their computer flag.
    std::uint32_t players;
    std::uint32_t player_size;
    std::int32_t computer;
    std::uint32_t throws;  // 8 bytes a player
    std::int32_t in_flight;
    DriverCallee game_over;
    game::recording::CallFlag game_over_flag;
    DriverCallee panel_at;
    DriverCallee computer_input;
    DriverCallee launch;
    DriverCallee cursor_step;
    DriverStep after_throw_sound;
    DriverStep at_no_throw;  // may be null
};

// a0 player p: in the play's active frames, a computer's input, then a throw on A or B while the
// player's throw is not in flight, then the cursor step.
void player_driver(std::uint8_t* rdram, guest_context* ctx, const DriverLayout& layout);

// a0 := p, a1 and a2 := the cursor's x and y, and the panel lookup called: v0 the panel under it.
void panel_under_cursor(game::recording::RecordedRoutine& r, const DriverLayout& layout,
                        const game::recording::Gpr& player, const game::recording::Gpr& cursor);

}  // namespace game::twin_throwing
