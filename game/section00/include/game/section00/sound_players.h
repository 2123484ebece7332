#pragma once
// Sample banks made ready once after loading, a player reset to its defaults, the choice of a
// player for a song track or an effect (with the busy player a start takes over), the starts of
// songs and effects, the flags of all players of one sound, and the sequencer's random numbers.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SOUND_PLAYERS(F, ALIAS)                                                                \
    /* a0 sample bank, a1 cartridge address of its sample data. */                                            \
    F(velm_sound_bank_relocate, 0x8004B2E4, 0x394)                                                            \
    /* a0 range r -> v0 a value between -r/2 and r/2. */                                                      \
    F(velm_seq_random, 0x8004B678, 0x11C)                                                                     \
    /* a0 player. */                                                                                          \
    F(velm_seq_player_reset, 0x8004B794, 0x260)                                                               \
    /* a0 song or effect table, a1 track (-1: a control player) -> v0 player number. */                       \
    F(velm_sound_player_pick, 0x8004B9F4, 0x358)                                                              \
    /* a0 table, a1 base, a2 count: adds the base to every nonzero word. */                                   \
    F(velm_sound_relocate_words, 0x8004BD4C, 0xCC)                                                            \
    /* a0 player, a1 effect table, a2 effect n, a3 volume, sp+16 pan scale, sp+20 priority -> v0 handle. */   \
    F(velm_seq_start_effect_on_player, 0x8004BE18, 0xF4)                                                      \
    /* a0 effect table, a1 effect n, a2 volume, a3 pan scale, sp+16 priority (-1: the table's)              \
       -> v0 handle, 0 when no player could be had. */ \
    F(velm_seq_start_effect, 0x8004BF0C, 0x1A8)                                                               \
    /* a0 song header -> v0 handle. */                                                                        \
    F(velm_seq_start_song_players, 0x8004C0B4, 0x2E4)                                                         \
    /* a0 handle, a1 AND mask, a2 OR bits. */                                                                 \
    F(velm_seq_set_handle_flags, 0x8004C398, 0xC8)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SOUND_PLAYERS)

// The sequencer's own code knows these routines by further names.
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_bank_prepare, velm_sound_bank_relocate)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_random, velm_seq_random)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_player_reset, velm_seq_player_reset)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_effect_player_init, velm_seq_start_effect_on_player)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_effect_start, velm_seq_start_effect)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_song_start, velm_seq_start_song_players)
VELM_FUNCTION_NAME_ALIAS(section00, velm_sound_players_update_flags, velm_seq_set_handle_flags)

namespace game::section00 {

// The f64 that divides a sample's fine tuning byte.
constexpr std::uint32_t kFineTuningDivisor = 0x8007E3A0;

}  // namespace game::section00
