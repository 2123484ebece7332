#pragma once
// The audio microcode's command handlers. Each takes the command's two words; buffer offsets are
// relative to the sample buffers, counts and buffers not in the words come from the parameter
// block. No handler checks a field: counts, offsets and segments are used as they come, with
// DMEM's 12-bit wrap.

#include "audio_rsp/audio_rsp.h"

#include <cstdint>

namespace audio_rsp {

// Command word layout.
constexpr std::uint32_t audio_opcode(std::uint32_t w0) { return w0 >> 24; }
constexpr std::uint32_t audio_flags(std::uint32_t w0) { return (w0 >> 16) & 0xFF; }
constexpr std::uint32_t kFlagInit = 0x01;
constexpr std::uint32_t kFlagLoop = 0x02;  // ADPCM loop state, resample wrap, set-volume left
constexpr std::uint32_t kFlagWrap = 0x02;
constexpr std::uint32_t kFlagLeft = 0x02;
constexpr std::uint32_t kFlagVolume = 0x04;
constexpr std::uint32_t kFlagAuxiliary = 0x08;

// Opcodes the game writes.
enum AudioOpcode : std::uint32_t {
    kOpAdpcm = 1,
    kOpClearBuffer = 2,
    kOpEnvelopeMixer = 3,
    kOpLoadBuffer = 4,
    kOpResample = 5,
    kOpSaveBuffer = 6,
    kOpSegment = 7,
    kOpSetBuffers = 8,
    kOpSetVolume = 9,
    kOpMoveBuffer = 10,
    kOpLoadCodebook = 11,
    kOpMixer = 12,
    kOpInterleave = 13,
    kOpPoleFilter = 14,
    kOpSetLoop = 15,
};

// Where a stateful handler starts: at its entry, or at its body after the state load (a jump-table
// entry may name either; the body then works on whatever the state area holds).
enum class HandlerEntry { full, after_state_load };

void audio_cmd_no_operation(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_clear_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_load_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_save_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_load_codebook(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_segment(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_set_buffers(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_set_volume(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_move_buffer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_set_loop(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_interleave(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);
void audio_cmd_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1);

void audio_cmd_adpcm(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry = HandlerEntry::full);
void audio_cmd_pole_filter(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry = HandlerEntry::full);
void audio_cmd_resample(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry = HandlerEntry::full);
void audio_cmd_envelope_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1,
                              HandlerEntry entry = HandlerEntry::full);

}  // namespace audio_rsp
