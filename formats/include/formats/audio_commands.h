#pragma once
// The audio commands the game's synthesizer writes and the audio microcode runs: two words each,
// the opcode in the first word's top byte, a flags byte below it and a 16-bit field at the bottom;
// the second word a segmented address or two 16-bit fields. Each command's fields are named here
// once for both sides.

#include "formats/bit_field.h"

#include <cstdint>

namespace formats::audio {

struct Command {
    std::uint32_t w0;
    std::uint32_t w1;
    bool operator==(const Command&) const = default;
};
// A command's place in a list, in guest RAM as in DMEM: its second word after the first, the next
// command after both.
inline constexpr std::uint32_t kSecondWord = 4;
inline constexpr std::uint32_t kCommandSize = 8;

using Opcode = W0<24, 8>;
using Flags = W0<16, 8>;

enum Opcodes : std::uint32_t {
    kAdpcm = 1,
    kClearBuffer = 2,
    kEnvelopeMixer = 3,
    kLoadBuffer = 4,
    kResample = 5,
    kSaveBuffer = 6,
    kSegment = 7,
    kSetBuffers = 8,
    kSetVolume = 9,
    kMoveBuffer = 10,
    kLoadCodebook = 11,
    kMixer = 12,
    kInterleave = 13,
    kPoleFilter = 14,
    kSetLoop = 15,
};

constexpr std::uint32_t kFlagInit = 0x01;
constexpr std::uint32_t kFlagLoop = 0x02;  // ADPCM loop state, resample wrap, set-volume left
constexpr std::uint32_t kFlagWrap = 0x02;
constexpr std::uint32_t kFlagLeft = 0x02;
constexpr std::uint32_t kFlagVolume = 0x04;
constexpr std::uint32_t kFlagAuxiliary = 0x08;

// The 16-bit field of the first word (a buffer offset, a count, a gain or a pitch) and the halves of
// the second.
using Field = W0<0, 16>;
using High = W1<16, 16>;
using Low = W1<0, 16>;

// A segmented address: the segment table's entry plus the offset.
using SegmentId = BitField<24, 8>;
using SegmentOffset = BitField<0, 24>;

constexpr std::uint32_t first_word(std::uint32_t opcode, std::uint32_t flags, std::uint32_t field) {
    return Opcode::put(opcode) | Flags::put(flags) | Field::put(field);
}
constexpr std::uint32_t halves(std::uint32_t high, std::uint32_t low) { return High::put(high) | Low::put(low); }

// The commands' fields, as each command names them. Three commands give the first word's field 24
// bits; the microcode takes only its low 16 (Field), which is all a DMEM offset or size needs.
struct ClearBuffer {
    using Buffer = W0<0, 24>;
    using Bytes = Low;
};
struct LoadCodebook {
    using Bytes = W0<0, 24>;
};
struct Segment {
    using Id = W1<24, 8>;
    using Base = W1<0, 24>;
};
// Without the auxiliary flag: the input and output buffers and the byte count the buffer commands
// share; with it, the envelope mixer's three other outputs.
struct SetBuffers {
    using Input = Field;
    using Output = High;
    using Bytes = Low;
    using DryRight = Field;
    using WetLeft = High;
    using WetRight = Low;
};
// The volume or target in the first word; the ramp rate (the whole second word) or, with the
// auxiliary flag, the wet gain.
struct SetVolume {
    using Value = Field;
    using WetGain = Low;
};
struct MoveBuffer {
    using Source = W0<0, 24>;
    using Destination = High;
    using Bytes = Low;
};
struct Interleave {
    using Left = High;
    using Right = Low;
};
struct Mixer {
    using Gain = Field;
    using Source = High;
    using Destination = Low;
};
struct Resample {
    using Pitch = Field;
};
struct PoleFilter {
    using Gain = Field;
};

}  // namespace formats::audio
