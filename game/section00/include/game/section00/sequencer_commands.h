#pragma once
// The sequencer's command handlers. Each takes the player and the address of its first operand and
// returns the address of the next command or note, another stream address for the jumps, or 0 for
// the end; the command loop finds them through the game's handler table.

#include "game/function_table.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
// Every handler: a0 player, a1 address of its first operand -> v0 the next stream address, or 0.
#define VELM_SECTION00_SEQUENCER_COMMANDS(F, ALIAS)         \
    F(velm_seq_cmd_end, 0x800458C0, 0x64)                   \
    F(velm_seq_cmd_instrument, 0x80045924, 0x9C)            \
    F(velm_seq_cmd_glide, 0x800459C0, 0x6C)                 \
    F(velm_seq_cmd_glide_off, 0x80045A2C, 0x3C)             \
    F(velm_seq_cmd_envelope, 0x80045A68, 0x29C)             \
    F(velm_seq_cmd_tempo, 0x80045D04, 0x194)                \
    F(velm_seq_cmd_gap, 0x80045E98, 0x54)                   \
    F(velm_seq_cmd_length, 0x80045EEC, 0x7C)                \
    F(velm_seq_cmd_vibrato, 0x80045F68, 0xCC)               \
    F(velm_seq_cmd_vibrato_inverted, 0x80046034, 0xD0)      \
    F(velm_seq_cmd_vibrato_off, 0x80046104, 0x44)           \
    F(velm_seq_cmd_default_duration, 0x80046148, 0x98)      \
    F(velm_seq_cmd_duration_next, 0x800461E0, 0x40)         \
    F(velm_seq_cmd_transpose, 0x80046220, 0x4C)             \
    F(velm_seq_cmd_transpose_ignore, 0x8004626C, 0x40)      \
    F(velm_seq_cmd_detune, 0x800462AC, 0xC8)                \
    F(velm_seq_cmd_envelope_select, 0x80046374, 0xC4)       \
    F(velm_seq_cmd_legato_on, 0x80046438, 0x40)             \
    F(velm_seq_cmd_legato_off, 0x80046478, 0x3C)            \
    F(velm_seq_cmd_hold_wave_on, 0x800464B4, 0x40)          \
    F(velm_seq_cmd_hold_wave_off, 0x800464F4, 0x3C)         \
    F(velm_seq_cmd_loop_start, 0x80046530, 0x170)           \
    F(velm_seq_cmd_loop_end, 0x800466A0, 0x1E0)             \
    F(velm_seq_cmd_trill, 0x80046880, 0x7C)                 \
    F(velm_seq_cmd_trill_off, 0x800468FC, 0x3C)             \
    F(velm_seq_cmd_velocity_per_note, 0x80046938, 0x40)     \
    F(velm_seq_cmd_velocity_per_note_off, 0x80046978, 0x3C) \
    F(velm_seq_cmd_velocity, 0x800469B4, 0x54)              \
    F(velm_seq_cmd_pan, 0x80046A08, 0x50)                   \
    F(velm_seq_cmd_skip2, 0x80046A58, 0x3C)                 \
    F(velm_seq_cmd_drum_map, 0x80046A94, 0xB8)              \
    F(velm_seq_cmd_drum_map_off, 0x80046B4C, 0x3C)          \
    F(velm_seq_cmd_debug_mark, 0x80046B88, 0x68)            \
    F(velm_seq_cmd_jump, 0x80046BF0, 0x128)                 \
    F(velm_seq_cmd_reverb, 0x80046D18, 0x4C)                \
    F(velm_seq_cmd_random_transpose, 0x80046D64, 0x84)      \
    F(velm_seq_cmd_random_expression, 0x80046DE8, 0x84)     \
    F(velm_seq_cmd_random_pan, 0x80046E6C, 0x84)            \
    F(velm_seq_cmd_expression, 0x80046EF0, 0x4C)            \
    F(velm_seq_cmd_start_sub_sound, 0x80046F3C, 0x18C)      \
    F(velm_seq_cmd_bend_range, 0x800470C8, 0x88)            \
    F(velm_seq_cmd_auto_pan, 0x80047150, 0x4C)              \
    F(velm_seq_cmd_reverb_preset, 0x8004719C, 0x70)         \
    F(velm_seq_cmd_marker, 0x8004720C, 0xFC)                \
    F(velm_seq_cmd_default_duration_off, 0x80047308, 0x3C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SEQUENCER_COMMANDS)

// The note reader and the fade's end know two handlers by further names.
VELM_FUNCTION_NAME_ALIAS(section00, velm_seq_end_track, velm_seq_cmd_end)
VELM_FUNCTION_NAME_ALIAS(section00, velm_seq_read_envelope, velm_seq_cmd_envelope)

namespace game::section00 {

// The f64 constants of the handlers (game data).
constexpr std::uint32_t kEnvelopeRise1 = 0x8007DF20;
constexpr std::uint32_t kEnvelopeRise2 = 0x8007DF28;
constexpr std::uint32_t kEnvelopeRelease = 0x8007DF30;
constexpr std::uint32_t kVibratoDepthDivisor = 0x8007DF38;
constexpr std::uint32_t kVibratoSpeed = 0x8007DF40;
constexpr std::uint32_t kInvertedVibratoDepthDivisor = 0x8007DF48;
constexpr std::uint32_t kInvertedVibratoSpeed = 0x8007DF50;
constexpr std::uint32_t kDetuneDivisor = 0x8007DF58;
constexpr std::uint32_t kDebugMarkFormat = 0x8007DF60;
constexpr std::uint32_t kBendRangeStep = 0x8007DF98;

// An operand and the address behind it.
struct SeqOperand {
    std::uint32_t value;
    std::uint32_t next;
};

// The sequencer's variable-length value: one byte, or with bit 7 set its low seven bits times 256
// plus the next byte. Every operand, duration and wait of the streams is read through here, one
// byte after another.
inline SeqOperand seq_read_varlen(GuestMemory mem, std::uint32_t address) {
    std::uint32_t next = address;
    const std::uint32_t first = mem.u8(next++);
    if ((first & 0x80) == 0) {
        return {first, next};
    }
    const std::uint32_t low = mem.u8(next++);
    return {(first & 0x7F) * 256 + low, next};
}

}  // namespace game::section00
