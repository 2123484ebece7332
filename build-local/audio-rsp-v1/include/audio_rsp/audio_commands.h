#pragma once
// The audio microcode's command handlers. Each takes the command's two words; buffer offsets are
// relative to the sample buffers, counts and buffers not in the words come from the parameter
// block. No handler checks a field: counts, offsets and segments are used as they come, with
// DMEM's 12-bit wrap.

#include "audio_rsp/audio_rsp.h"
#include "formats/audio_commands.h"

#include <cstdint>

namespace audio_rsp {

// The command words' opcodes, flags and fields are the game's synthesizer's too.
namespace audio = formats::audio;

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
