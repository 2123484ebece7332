#pragma once
// The audio commands the synthesizer writes for the audio microcode: two words each, the opcode in
// the first word's top byte, a flags byte below it and a 16-bit field at the bottom; the second
// word a physical address or two 16-bit fields. Each command is built here and nowhere else.

#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section00::audio_cmd {

struct Command {
    std::uint32_t w0;
    std::uint32_t w1;
    bool operator==(const Command&) const = default;
};

enum Opcode : std::uint32_t {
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
constexpr std::uint32_t kFlagLoop = 0x02;
constexpr std::uint32_t kFlagLeft = 0x02;
constexpr std::uint32_t kFlagVolume = 0x04;
constexpr std::uint32_t kFlagAuxiliary = 0x08;
// The gain of a plain mix, 1.0 in Q15 as the microcode takes it.
constexpr std::int32_t kUnityGain = 0x7FFF;

constexpr std::uint32_t first_word(std::uint32_t opcode, std::uint32_t flags, std::uint32_t field) {
    return (opcode << 24) | ((flags & 0xFF) << 16) | (field & 0xFFFF);
}
constexpr std::uint32_t halves(std::uint32_t high, std::uint32_t low) { return (high << 16) | (low & 0xFFFF); }

constexpr Command segment() { return {first_word(kSegment, 0, 0), 0}; }
constexpr Command set_buffers(std::uint32_t input, std::uint32_t output, std::uint32_t bytes) {
    return {first_word(kSetBuffers, 0, input), halves(output, bytes)};
}
// The envelope mixer's three other outputs: dry right, wet left and wet right.
constexpr Command set_aux_buffers(std::uint32_t dry_right, std::uint32_t wet_left, std::uint32_t wet_right) {
    return {first_word(kSetBuffers, kFlagAuxiliary, dry_right), halves(wet_left, wet_right)};
}
constexpr Command set_volume(std::uint32_t flags, std::int32_t volume, std::uint32_t second) {
    return {first_word(kSetVolume, flags, static_cast<std::uint32_t>(volume)), second};
}
constexpr Command envelope_mixer(std::uint32_t flags, std::uint32_t state) {
    return {first_word(kEnvelopeMixer, flags, 0), state};
}
constexpr Command clear_buffer(std::uint32_t buffer, std::uint32_t bytes) {
    return {(kClearBuffer << 24) | (buffer & 0xFFFFFF), bytes};
}
constexpr Command mixer(std::int32_t gain, std::uint32_t source, std::uint32_t destination) {
    return {first_word(kMixer, 0, static_cast<std::uint32_t>(gain)), halves(source, destination)};
}
constexpr Command load_buffer(std::uint32_t address) { return {kLoadBuffer << 24, address}; }
constexpr Command save_buffer(std::uint32_t address) { return {kSaveBuffer << 24, address}; }
constexpr Command move_buffer(std::uint32_t source, std::uint32_t destination, std::uint32_t bytes) {
    return {(kMoveBuffer << 24) | (source & 0xFFFFFF), halves(destination, bytes)};
}
constexpr Command interleave(std::uint32_t left, std::uint32_t right) {
    return {kInterleave << 24, halves(left, right)};
}
constexpr Command resample(std::uint32_t flags, std::uint32_t pitch, std::uint32_t state) {
    return {first_word(kResample, flags, pitch), state};
}
constexpr Command load_codebook(std::uint32_t bytes, std::uint32_t address) {
    return {(kLoadCodebook << 24) | (bytes & 0xFFFFFF), address};
}
constexpr Command pole_filter(std::uint32_t flags, std::int32_t gain, std::uint32_t state) {
    return {first_word(kPoleFilter, flags, static_cast<std::uint32_t>(gain)), state};
}
constexpr Command adpcm(std::uint32_t flags, std::uint32_t state) { return {first_word(kAdpcm, flags, 0), state}; }
constexpr Command set_loop(std::uint32_t state) { return {kSetLoop << 24, state}; }

// Appends commands at a position of a command list in guest RAM.
class Writer {
public:
    Writer(GuestMemory mem, std::uint32_t position) : mem_(mem), position_(position) {}
    Writer& put(Command command) {
        mem_.set_u32(position_, command.w0);
        mem_.set_u32(position_ + 4, command.w1);
        position_ += 8;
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
