#pragma once
// The sequencer's call, once per video frame on the audio thread: every running player's position
// grows by its tempo, the commands and notes whose time has come are read, and the voices follow
// the players' envelopes, automation streams, pitch and pan.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SEQUENCER(F, ALIAS)                                               \
    /* a0 client record (not read) -> v0 microseconds until the next call. */            \
    F(velm_seq_update, 0x80049480, 0x3C0)                                                \
    /* a0 player, a1 voice index (player number - 4; -4..-1 for the control players). */ \
    F(velm_seq_run_commands, 0x80049840, 0x860)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SEQUENCER)

// The synthesizer's side knows these routines by further names.
VELM_FUNCTION_NAME_ALIAS(section00, velm_seq_frame_step, velm_seq_update)
VELM_FUNCTION_NAME_ALIAS(section00, velm_seq_track_events, velm_seq_run_commands)

namespace game::section00 {

// Entry n of the game's handler table serves command byte 0x80 + n.
constexpr std::uint32_t kSeqHandlerTable = 0x80076FD0;
constexpr std::uint8_t kFirstCommand = 0x80;
constexpr std::uint8_t kLastCommand = 0xAC;

}  // namespace game::section00
