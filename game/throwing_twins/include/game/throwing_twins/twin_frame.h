#pragma once
// The frame of both twins: the update process, the phase routine that sequences the six phases,
// and the leave routine, whose code is one in both sections but for their addresses, their
// player records and their per-player routines.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace game::twin_throwing {

// A routine the update calls: its address and host function (an address of 0 for none).
struct FrameCall {
    std::uint32_t address;
    guest_func routine;
};

struct FrameLayout {
    std::uint32_t rom;
    std::uint32_t update;
    std::uint32_t phases;
    std::uint32_t leave;
    guest_func phases_routine;
    guest_func leave_routine;
    std::uint32_t leave_countdown;
    std::uint32_t phase;
    std::uint32_t counter;
    std::uint32_t play_time;
    std::uint32_t tie_flag;
    std::uint32_t players;
    std::int32_t player_size;
    std::int32_t rank;
    std::int32_t computer;
    // The jump tables of the phase routine, the update's phase dispatch and its voices.
    std::uint32_t phase_table;
    std::uint32_t dispatch_table;
    std::uint32_t voice_table;
    // The placement of messages 1 and 2.
    std::int32_t message_mode;
    // Section 29 turns its shared panels once before the per-player routines.
    FrameCall before_players;
    std::array<FrameCall, 6> per_player;
    FrameCall play_finished;
    FrameCall ranking;
};

// The update process: the pads, the leave countdown, the pause, the per-player routines, the
// phase routine and the phase's own step, the camera, the message and the timer.
void frame_update(std::uint8_t* rdram, guest_context* ctx, const FrameLayout& layout);
// The phase routine: counts the phase down and enters the next with its start step.
void frame_phases(std::uint8_t* rdram, guest_context* ctx, const FrameLayout& layout);
// The leave: the fade to white, 16 frames to go, the next game mode and the music's fade.
void frame_leave(std::uint8_t* rdram, guest_context* ctx, const FrameLayout& layout);

}  // namespace game::twin_throwing
