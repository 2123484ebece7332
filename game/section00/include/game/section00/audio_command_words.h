#pragma once
// The audio commands the synthesizer writes for the audio microcode (formats/audio_commands.h
// declares their words). Each command is built here and nowhere else.

#include "formats/audio_commands.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section00::audio_cmd {

// The opcodes, flags and fields are the audio microcode's too.
using namespace formats::audio;

// The gain of a plain mix, 1.0 in Q15 as the microcode takes it.
constexpr std::int32_t kUnityGain = 0x7FFF;

constexpr Command segment() { return {first_word(kSegment, 0, 0), 0}; }
constexpr Command set_buffers(std::uint32_t input, std::uint32_t output, std::uint32_t bytes) {
    return {first_word(kSetBuffers, 0, input), SetBuffers::Output::put(output) | SetBuffers::Bytes::put(bytes)};
}
// The envelope mixer's three other outputs: dry right, wet left and wet right.
constexpr Command set_aux_buffers(std::uint32_t dry_right, std::uint32_t wet_left, std::uint32_t wet_right) {
    return {first_word(kSetBuffers, kFlagAuxiliary, dry_right),
            SetBuffers::WetLeft::put(wet_left) | SetBuffers::WetRight::put(wet_right)};
}
constexpr Command set_volume(std::uint32_t flags, std::int32_t volume, std::uint32_t second) {
    return {first_word(kSetVolume, flags, static_cast<std::uint32_t>(volume)), second};
}
constexpr Command envelope_mixer(std::uint32_t flags, std::uint32_t state) {
    return {first_word(kEnvelopeMixer, flags, 0), state};
}
constexpr Command clear_buffer(std::uint32_t buffer, std::uint32_t bytes) {
    return {Opcode::put(kClearBuffer) | ClearBuffer::Buffer::put(buffer), bytes};
}
constexpr Command mixer(std::int32_t gain, std::uint32_t source, std::uint32_t destination) {
    return {first_word(kMixer, 0, static_cast<std::uint32_t>(gain)),
            Mixer::Source::put(source) | Mixer::Destination::put(destination)};
}
constexpr Command load_buffer(std::uint32_t address) { return {Opcode::put(kLoadBuffer), address}; }
constexpr Command save_buffer(std::uint32_t address) { return {Opcode::put(kSaveBuffer), address}; }
constexpr Command move_buffer(std::uint32_t source, std::uint32_t destination, std::uint32_t bytes) {
    return {Opcode::put(kMoveBuffer) | MoveBuffer::Source::put(source),
            MoveBuffer::Destination::put(destination) | MoveBuffer::Bytes::put(bytes)};
}
constexpr Command interleave(std::uint32_t left, std::uint32_t right) {
    return {Opcode::put(kInterleave), Interleave::Left::put(left) | Interleave::Right::put(right)};
}
constexpr Command resample(std::uint32_t flags, std::uint32_t pitch, std::uint32_t state) {
    return {first_word(kResample, flags, pitch), state};
}
constexpr Command load_codebook(std::uint32_t bytes, std::uint32_t address) {
    return {Opcode::put(kLoadCodebook) | LoadCodebook::Bytes::put(bytes), address};
}
constexpr Command pole_filter(std::uint32_t flags, std::int32_t gain, std::uint32_t state) {
    return {first_word(kPoleFilter, flags, static_cast<std::uint32_t>(gain)), state};
}
constexpr Command adpcm(std::uint32_t flags, std::uint32_t state) { return {first_word(kAdpcm, flags, 0), state}; }
constexpr Command set_loop(std::uint32_t state) { return {Opcode::put(kSetLoop), state}; }

// Appends commands at a position of a command list in guest RAM.
class Writer {
public:
    Writer(GuestMemory mem, std::uint32_t position) : mem_(mem), position_(position) {}
    Writer& put(Command command) {
        mem_.set_u32(position_, command.w0);
        mem_.set_u32(position_ + formats::audio::kSecondWord, command.w1);
        position_ += formats::audio::kCommandSize;
        return *this;
    }
    std::uint32_t position() const { return position_; }

private:
    GuestMemory mem_;
    std::uint32_t position_;
};

// Command addresses are physical: the segment written with them is 0 at base 0.
constexpr std::uint32_t physical(std::uint32_t address) { return address & 0x1FFFFFFF; }

}  // namespace game::section00::audio_cmd
