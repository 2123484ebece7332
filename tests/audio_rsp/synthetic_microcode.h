#pragma once
// A stand-in for the cartridge's audio microcode data: the constants, jump table and rows the
// handlers read, with values of the right kind (nibble masks, Q15 gains, an interpolation table),
// so that tests run without a cartridge image.
//
// The plain set has the values a natural microcode would use, with the same value in many lanes
// (D50 all 1, the selection rows an identity), under which a handler reading the wrong lane or the
// wrong element still gives the right output. The distinct set gives every lane and element of the
// rows, masks and multipliers a value of its own, so that such a fault shows.

#include "audio_rsp/dmem.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <vector>

namespace audio_rsp_test {

constexpr std::int16_t kOutputScale = 0x0020;      // constant 4: (S * 32) >> 16 = S >> 11
constexpr std::int16_t kNewSampleWeight = 0x0800;  // constant 5: 2048, one in the decoder's Q11
constexpr std::int16_t kMixerKeep = 0x7FFF;        // constant 6: keeps what a buffer held

enum class MicrocodeData { kPlain, kDistinctLanes };

const char* name_of(MicrocodeData data);

// The data image as big-endian halfwords from DMEM address 0.
std::vector<std::uint16_t> microcode_data(MicrocodeData data = MicrocodeData::kPlain);

void load_microcode_data(const audio_rsp::Dmem& dmem, MicrocodeData data = MicrocodeData::kPlain);
void write_microcode_data(const GuestMemory& mem, std::uint32_t guest_address,
                          MicrocodeData data = MicrocodeData::kPlain);

// The interpolation coefficient of tap `tap` (0-3) for phase `phase` (0-63).
std::int16_t resample_coefficient(int phase, int tap);

}  // namespace audio_rsp_test
