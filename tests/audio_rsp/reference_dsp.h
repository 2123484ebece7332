#pragma once
// Plain re-statements of the signal-processing commands, written lane by lane from their formulas
// with none of the microcode's code, so that tests compare the microcode against an independent
// computation. They work on a big-endian byte image of DMEM (no word swap) and take the microcode
// data's constants and rows from that image, as the handlers do.

#include "audio_rsp/dmem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace audio_rsp_test {

using Samples = std::vector<std::int16_t>;
using DmemBytes = std::array<std::uint8_t, audio_rsp::kDmemSize>;
using Codebook = std::array<std::array<std::int16_t, 16>, 16>;  // per predictor: row A then row B

struct ResampleState {
    std::array<std::uint8_t, 32> bytes{};
};

// Decodes `frame_count` 9-byte frames continuing from the 16 samples of `state`, with the constants
// of the microcode data in `data`.
Samples reference_adpcm_decode(const DmemBytes& data, const std::vector<std::uint8_t>& frames, const Codebook& codebook,
                               const Samples& state, int frame_count);

// `state_address` is the physical address the command keeps in DMEM while it runs.
void reference_resample(DmemBytes& memory, std::uint32_t input, std::uint32_t output, std::int32_t count,
                        std::uint32_t pitch, std::uint32_t flags, std::uint32_t state_address, ResampleState& state);

// Buffers, count and (with the init flag) volumes come from the parameter block in `memory`; `state`
// is the 80-byte guest state as forty halfwords, updated in place.
void reference_envelope_mixer(DmemBytes& memory, std::uint32_t flags, std::array<std::int64_t, 40>& state);

// Reads the whole DMEM into a byte image.
DmemBytes dmem_bytes(const audio_rsp::Dmem& dmem);

}  // namespace audio_rsp_test
