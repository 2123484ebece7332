#pragma once
// The resampler, the envelope mixer, the ADPCM decoder and the pole filter as plain sequences of the vector unit's register operations,
// one instruction at a time on the register file, the accumulator and the flags, with no shortcut
// and nothing kept in locals. The handlers' fast forms must leave exactly the machine state these
// leave: every register, accumulator slice and flag, all of DMEM and the state in guest RAM.

#include "audio_rsp/audio_commands.h"

#include <cstdint>

namespace audio_rsp_test {

void step_by_step_resample(audio_rsp::AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1,
                           audio_rsp::HandlerEntry entry = audio_rsp::HandlerEntry::full);
void step_by_step_adpcm(audio_rsp::AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1,
                        audio_rsp::HandlerEntry entry = audio_rsp::HandlerEntry::full);
void step_by_step_pole_filter(audio_rsp::AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1,
                              audio_rsp::HandlerEntry entry = audio_rsp::HandlerEntry::full);
void step_by_step_envelope_mixer(audio_rsp::AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1,
                                 audio_rsp::HandlerEntry entry = audio_rsp::HandlerEntry::full);

}  // namespace audio_rsp_test
