#pragma once
// The first filter of a voice: it fetches the wave table's bytes through the sample DMA cache and
// has the microcode decode them (ADPCM) or take them as they are (16-bit samples), playing the
// sample's loop and silencing what lies past its end.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SAMPLE_DECODER(F, ALIAS)                                                        \
    /* a0 loader, a1 DMA set-up routine, a2 heap. */                                                   \
    F(velm_audio_decoder_new, 0x80051994, 0xB0)                                                        \
    /* a0 loader, a1 work offset address, a2 samples, a3 chunk time, sp+16 commands -> v0 commands. */ \
    F(velm_audio_adpcm_pull, 0x80051BD0, 0x444)                                                        \
    F(velm_audio_raw16_pull, 0x80052014, 0x39C)                                                        \
    /* a0 loader, a1 parameter type, a2 value -> v0 0. */                                              \
    F(velm_audio_decoder_param, 0x800523B0, 0x1AC)                                                     \
    /* a0 commands, a1 loader, a2 samples, a3 bytes; sp+16 output offset, sp+20 input offset, sp+24 */ \
    /* flags -> v0 commands. */                                                                        \
    F(velm_audio_adpcm_chunk, 0x8005255C, 0x184)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SAMPLE_DECODER)

// The names the synthesizer's creation knows these routines by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_load_filter_create, velm_audio_decoder_new)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_load_filter_param, velm_audio_decoder_param)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_adpcm_filter_pull, velm_audio_adpcm_pull)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_raw_filter_pull, velm_audio_raw16_pull)
