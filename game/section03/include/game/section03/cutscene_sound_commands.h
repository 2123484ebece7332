#pragma once
// The cutscene's sound commands: effects and sequence effects whose sound slots the cutscene keeps
// so that later commands can stop them or change their level, music, and the sounds chosen by the
// current character. Each completes at once; none waits for its sound.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CUTSCENE_SOUND_COMMANDS(F, ALIAS)  \
    /* a0 the executing track, for every command. */      \
    F(velm_cutscene_cmd_effect_play, 0x801DDD70, 0x50)    \
    F(velm_s3_801DDDC0, 0x801DDDC0, 0xE4)                 \
    F(velm_cutscene_cmd_effect_stop, 0x801DDEA4, 0x38)    \
    F(velm_cutscene_cmd_effect_level, 0x801DDEDC, 0x44)   \
    F(velm_cutscene_cmd_effect_float, 0x801DDF20, 0x64)   \
    F(velm_cutscene_cmd_sequence_play, 0x801DDF84, 0x4C)  \
    F(velm_s3_801DDFD0, 0x801DDFD0, 0xE0)                 \
    F(velm_cutscene_cmd_sequence_level, 0x801DE0B0, 0x44) \
    F(velm_s3_801DE0F4, 0x801DE0F4, 0x7C)                 \
    F(velm_cutscene_cmd_music, 0x801DE170, 0x28)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CUTSCENE_SOUND_COMMANDS)
