#pragma once
// The cutscene script interpreter: up to eight tracks of halfword commands, each running one batch
// per frame up to its next end-of-batch opcode, with the dispatcher, the flow commands and the two
// toggles a script flips. The records are cutscene_state.h.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_INTERPRETER(F, ALIAS)                         \
    /* -> v0 toggle A. */                                                     \
    F(velm_cutscene_toggle_a_get, 0x801E0958, 0xC)                            \
    /* -> v0 toggle B. */                                                     \
    F(velm_cutscene_toggle_b_get, 0x801E0964, 0xC)                            \
    /* a0 the executing track, for every command. */                          \
    F(velm_cutscene_toggle_a_flip, 0x801E1748, 0x18)                          \
    F(velm_cutscene_toggle_b_flip, 0x801E1760, 0x18)                          \
    F(velm_cutscene_cmd_wait, 0x801E3C10, 0x18)                               \
    F(velm_cutscene_cmd_track_pause, 0x801E3C28, 0x28)                        \
    F(velm_cutscene_cmd_track_resume, 0x801E3C50, 0x24)                       \
    F(velm_cutscene_cmd_track_stop, 0x801E3C74, 0x28)                         \
    F(velm_cutscene_cmd_tracks_stop, 0x801E3C9C, 0x4C)                        \
    /* a0 track: runs the command at its stream pointer and steps past it. */ \
    F(velm_s3_801E3ECC, 0x801E3ECC, 0x5B8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_INTERPRETER)

struct guest_context;

namespace game::section03 {

// START (newly pressed on the first controller) releases the skip track once per cutscene.
void cutscene_skip_check(std::uint8_t* rdram);

// One frame of every track: sleeping tracks count down, held ones wait, live ones run their batch.
void cutscene_tracks_step(std::uint8_t* rdram, guest_context* ctx);

// A batch that never reaches its end-of-batch opcode stops after this many commands, and its
// track ends: a damaged or patched script cannot run on through whatever follows it.
constexpr std::int32_t kMaxCommandsPerBatch = 1024;

}  // namespace game::section03
