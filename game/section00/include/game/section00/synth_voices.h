#pragma once
// The synthesizer's frame, its clients, the binding of physical voices to voices by priority, and
// the six voice operations, which queue parameter updates that the voice's envelope mixer applies
// at their sample time.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SYNTH_VOICES(F, ALIAS)                                                            \
    /* a0 node, a1 the node to insert it after. */                                                       \
    F(velm_link_after, 0x800545AC, 0x20)                                                                 \
    /* a0 node. */                                                                                       \
    F(velm_unlink, 0x800545CC, 0x34)                                                                     \
    /* a0 source, a1 destination, a2 byte count. */                                                      \
    F(velm_byte_copy, 0x80054690, 0x30C)                                                                 \
    /* a0 command list, a1 address of the command count, a2 output buffer, a3 samples -> v0 list end. */ \
    F(velm_synth_build_frame, 0x8005499C, 0x1B0)                                                         \
    /* -> v0 a free update record, or 0. */                                                              \
    F(velm_synth_alloc_update, 0x80054B4C, 0x2C)                                                         \
    /* a0 update record. */                                                                              \
    F(velm_synth_free_update, 0x80054B78, 0x18)                                                          \
    /* a0 synthesizer. */                                                                                \
    F(velm_synth_collect_pvoices, 0x80054B90, 0x54)                                                      \
    /* a0 synthesizer, a1 physical voice. */                                                             \
    F(velm_synth_retire_pvoice, 0x80054BE4, 0x40)                                                        \
    /* a0 synthesizer, a1 microseconds -> v0 output samples. */                                          \
    F(velm_synth_us_to_samples, 0x80054C24, 0x48)                                                        \
    /* a0 synthesizer, a1 microseconds -> v0 output samples, a multiple of 16. */                        \
    F(velm_synth_us_to_samples16, 0x80054C6C, 0x4C)                                                      \
    /* a0 synthesizer, a1 address for the client -> v0 its next call time. */                            \
    F(velm_synth_next_client, 0x80054CB8, 0x68)                                                          \
    /* a0 synthesizer, a1 client. */                                                                     \
    F(velm_synth_add_client, 0x80054D20, 0x50)                                                           \
    /* a0 synthesizer, a1 voice, a2 voice configuration -> v0 1 when a physical voice was bound. */      \
    F(velm_synth_alloc_voice, 0x80054D70, 0x128)                                                         \
    /* a0 synthesizer, a1 address for the physical voice, a2 priority -> v0 1 when it was stolen. */     \
    F(velm_synth_take_pvoice, 0x80054E98, 0xB8)                                                          \
    /* a0 synthesizer, a1 voice. */                                                                      \
    F(velm_synth_stop_voice, 0x80054F50, 0x80)                                                           \
    /* a0 synthesizer, a1 voice, a2 wave table. */                                                       \
    F(velm_synth_start_voice, 0x80054FD0, 0xA0)                                                          \
    /* a0 synthesizer, a1 voice, a2 pitch ratio (float bits). */                                         \
    F(velm_synth_set_pitch, 0x80055070, 0x90)                                                            \
    /* a0 synthesizer, a1 voice, a2 level (low 16 bits, signed), a3 ramp time in microseconds. */        \
    F(velm_synth_set_volume, 0x80055100, 0xC0)                                                           \
    /* a0 synthesizer, a1 voice, a2 effect send. */                                                      \
    F(velm_synth_set_fx_mix, 0x800551C0, 0xA0)                                                           \
    /* a0 synthesizer, a1 voice, a2 pan. */                                                              \
    F(velm_synth_set_pan, 0x80055260, 0x310)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SYNTH_VOICES)

// The names the synthesizer's creation and the audio manager know these routines by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_link, velm_link_after)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_copy, velm_byte_copy)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_synth_frame, velm_synth_build_frame)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_free_param, velm_synth_free_update)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_free_pvoice, velm_synth_retire_pvoice)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_player_add, velm_synth_add_client)

namespace game::section00 {

// A stolen physical voice fades its old sound out over this many samples before the new owner's
// updates take effect.
constexpr std::int32_t kHandOverSamples = 512;

}  // namespace game::section00
