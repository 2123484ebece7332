#include "synthetic_frame.h"

#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "synthetic_microcode.h"

#include <algorithm>

namespace audio_rsp_test {
namespace {

using namespace audio_rsp;

constexpr std::uint32_t kChunk = 160;
constexpr std::uint32_t kCodebooks = 0x00310000;   // 64 bytes per voice
constexpr std::uint32_t kSampleData = 0x00320000;  // 0x1000 bytes of compressed frames per voice
constexpr std::uint32_t kChunkBytes = 96;          // from one chunk's frames to the next's
constexpr std::uint32_t kReverbStates = SyntheticFrame::kStates + 256 * SyntheticFrame::kVoices;
constexpr std::uint32_t kChorusState = kReverbStates;
constexpr std::uint32_t kLowPassCoefficients = kReverbStates + 0x40;
constexpr std::uint32_t kLowPassState = kReverbStates + 0x80;
constexpr std::uint16_t kLowPassGain = 0x4C00;

// Buffer offsets from the sample buffers, as the synthesizer places them.
constexpr std::uint32_t kResampled = 0x000;
constexpr std::uint32_t kCompressed = 0x200;
constexpr std::uint32_t kDecoded = 0x2E0;  // 32 bytes of state, then the samples
constexpr std::uint32_t kWork = 0x000;
constexpr std::uint32_t kSectionOutput = 0x140;
constexpr std::uint32_t kChorusInput = 0x280;
constexpr std::uint32_t kMainLeft = 0x440;
constexpr std::uint32_t kMainRight = 0x580;
constexpr std::uint32_t kAuxLeft = 0x6C0;
constexpr std::uint32_t kAuxRight = 0x800;
constexpr std::uint32_t kInterleaved = 0x000;

struct Section {
    std::uint32_t input_tap;  // samples behind the input position
    std::uint32_t output_tap;
    std::uint16_t feed_forward;
    std::uint16_t feedback;
    std::uint16_t output_gain;
    bool chorus;
    bool low_pass;
};
constexpr Section kSections[] = {
    {0, 0x180, 0x2000, 0xE000, 0x1800, false, false},
    {0x40, 0x300, 0, 0x1C00, 0x2800, true, false},
    {0x100, 0x4F0, 0x3800, 0xD000, 0x2000, false, true},
};

std::uint32_t cmd(audio::Opcodes op, std::uint32_t flags = 0, std::uint32_t low = 0) {
    return (std::uint32_t{op} << 24) | (flags << 16) | (low & 0xFFFF);
}
std::uint32_t buffer(std::uint32_t offset) { return layout::kBufferBase + offset; }

}  // namespace

SyntheticFrame::SyntheticFrame(const GuestMemory& mem, int voices) : mem_(mem), voices_(voices) {
    write_microcode_data(mem_, kGuestRamBase | kMicrocodeData);
    // Each chunk's frames start at an 8-byte address, as the loader transfers them; a frame's header
    // names one of the two predictors loaded and a scale that shifts.
    for (std::uint32_t i = 0; i < 0x1000 * kVoices; ++i) {
        const std::uint32_t voice = i / 0x1000;
        const std::uint32_t in_chunk = i % 0x1000 % kChunkBytes;
        const std::uint32_t frame = i % 0x1000 / kChunkBytes * 9 + in_chunk / 9;
        const auto header = static_cast<std::uint8_t>((voice + 5 * frame) % 12 << 4 | (voice + frame) % 2);
        mem_.set_u8(kGuestRamBase | (kSampleData + i),
                    in_chunk % 9 == 0 ? header : static_cast<std::uint8_t>(i * 2654435761u >> 13));
    }
    for (std::uint32_t i = 0; i < 32 * kVoices; ++i) {
        mem_.set_s16(kGuestRamBase | (kCodebooks + 2 * i), static_cast<std::int16_t>((i * 977) % 4001 - 2000));
    }
    for (std::uint32_t i = 0; i < 16; ++i) {  // a gentle two-pole low-pass, every coefficient its own
        mem_.set_s16(kGuestRamBase | (kLowPassCoefficients + 2 * i), static_cast<std::int16_t>(0x0C00 - 0x95 * i));
    }
    for (std::uint32_t i = 0; i < kStateBytes; i += 4) {
        mem_.set_u32(kGuestRamBase | (kStates + i), 0);
    }
    for (std::uint32_t i = 0; i < 2 * kDelayLength; i += 4) {
        mem_.set_u32(kGuestRamBase | (kDelayLine + i), 0);
    }

    for (std::uint32_t done = 0, chunk_index = 0; done < kFrameSamples; done += kChunk, ++chunk_index) {
        const std::uint32_t chunk = std::min(kChunk, kFrameSamples - done);
        const std::uint32_t bytes = 2 * chunk;
        const bool first = chunk_index == 0;
        add(cmd(audio::kSegment), 0);
        for (const std::uint32_t bus : {kMainLeft, kMainRight, kAuxLeft, kAuxRight}) {
            add(cmd(audio::kClearBuffer, 0, bus), bytes);
            moves_.push_back({FrameMove::Kind::copy, false, false, 0, buffer(bus), 0, bytes});
        }
        for (int v = 0; v < voices_; ++v) {
            voice(v, chunk, first, done);
        }
        reverb(chunk, first, chunk_index);
        add(cmd(audio::kSetBuffers), bytes);
        mix(0x7FFF, kAuxLeft, kMainLeft, bytes);
        mix(0x7FFF, kAuxRight, kMainRight, bytes);

        add(cmd(audio::kSetBuffers), (kInterleaved << 16) | bytes);
        add(cmd(audio::kInterleave), (kMainLeft << 16) | kMainRight);
        add(cmd(audio::kSetBuffers), (kInterleaved << 16) | (2 * bytes));
        add(cmd(audio::kSaveBuffer), kOutput + 4 * done);
        moves_.push_back({FrameMove::Kind::copy, false, false, buffer(kMainLeft), buffer(kInterleaved), bytes, bytes});
        moves_.push_back(
            {FrameMove::Kind::copy, false, false, buffer(kMainRight), buffer(kInterleaved) + bytes, bytes, bytes});
        moves_.push_back(
            {FrameMove::Kind::copy, false, true, buffer(kInterleaved), kOutput + 4 * done, 2 * bytes, 2 * bytes});
    }
}

void SyntheticFrame::add(std::uint32_t w0, std::uint32_t w1) {
    mem_.set_u32(kGuestRamBase | (kList + list_bytes_), w0);
    mem_.set_u32(kGuestRamBase | (kList + list_bytes_ + 4), w1);
    list_bytes_ += 8;
}

void SyntheticFrame::mix(std::uint32_t gain, std::uint32_t source, std::uint32_t destination, std::uint32_t bytes) {
    add(cmd(audio::kMixer, 0, gain), (source << 16) | destination);
    moves_.push_back({FrameMove::Kind::mix, false, false, buffer(source), buffer(destination), bytes, bytes});
}

void SyntheticFrame::voice(int v, std::uint32_t chunk, bool first, std::uint32_t samples_done) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint32_t bytes = 2 * chunk;
    const std::uint32_t state = kStates + 256 * u;
    const std::uint32_t frames = (bytes * 7 / 8 + 31) / 32 + 1;  // pitch below 7/8: fewer input samples
    const std::uint32_t compressed = kSampleData + 0x1000 * u + kChunkBytes * (samples_done / kChunk);
    const std::uint32_t codebook = kCodebooks + 64 * u;
    const auto load = [&](std::uint32_t ram, std::uint32_t dmem, std::uint32_t count) {
        moves_.push_back({FrameMove::Kind::copy, true, false, ram, dmem, count, count});
    };
    const auto with_state = [&](std::uint32_t state_ram, std::uint32_t state_bytes, auto&& work) {
        if (!first) {
            load(state_ram, layout::kStateArea, state_bytes);
        }
        work();
        moves_.push_back({FrameMove::Kind::copy, false, true, layout::kStateArea, state_ram, state_bytes, state_bytes});
    };

    add(cmd(audio::kLoadCodebook, 0, 64), codebook);
    add(cmd(audio::kSetBuffers, 0, kCompressed), (kDecoded << 16) | (9 * frames));
    add(cmd(audio::kLoadBuffer), compressed);
    add(cmd(audio::kSetBuffers, 0, kCompressed), (kDecoded << 16) | (32 * frames));
    add(cmd(audio::kAdpcm, first ? audio::kFlagInit : 0), state);
    add(cmd(audio::kSetBuffers, 0, kDecoded + 32), (kResampled << 16) | bytes);
    add(cmd(audio::kResample, first ? audio::kFlagInit : 0, 0x6000 + 0x100 * u), state + 32);
    if (first) {
        // Left rising, right falling; every fourth voice ramps its left side by more than twice.
        const std::uint32_t left_rate = (u % 4 == 3 ? 0x00020400 : 0x00010800) + 0x40 * u;
        add(cmd(audio::kSetVolume, 0x06, 0x4000 + 0x300 * u), 0);
        add(cmd(audio::kSetVolume, 0x04, 0x3000 - 0x140 * u), 0);
        add(cmd(audio::kSetVolume, 0x02, 0x5000 + 0x200 * u), left_rate);
        add(cmd(audio::kSetVolume, 0x00, 0x1000 + 0x100 * u), 0x0000F800 - 0x80 * u);
        add(cmd(audio::kSetVolume, 0x08, 0x6000 - 0x100 * u), 0x2000 + 0x180 * u);
    }
    add(cmd(audio::kSetBuffers, 0, kResampled), (kMainLeft << 16) | bytes);
    add(cmd(audio::kSetBuffers, audio::kFlagAuxiliary, kMainRight), (kAuxLeft << 16) | kAuxRight);
    add(cmd(audio::kEnvelopeMixer, audio::kFlagAuxiliary | (first ? audio::kFlagInit : 0)), state + 64);

    load(codebook, layout::kCodebook, 64);
    load(compressed, buffer(kCompressed), 9 * frames);
    with_state(state, 32, [&] {
        moves_.push_back(
            {FrameMove::Kind::copy, false, false, buffer(kCompressed), buffer(kDecoded), 9 * frames, 32 * frames + 32});
    });
    with_state(state + 32, 32, [&] {
        moves_.push_back(
            {FrameMove::Kind::copy, false, false, buffer(kDecoded + 32), buffer(kResampled), bytes * 7 / 8 + 8, bytes});
    });
    with_state(state + 64, 80, [&] {
        for (const std::uint32_t bus : {kMainLeft, kMainRight, kAuxLeft, kAuxRight}) {
            moves_.push_back({FrameMove::Kind::mix, false, false, buffer(kResampled), buffer(bus), bytes, bytes});
        }
    });
}

// `count` samples between the delay line at byte address `position` and a buffer, in two
// transfers where the line wraps.
void SyntheticFrame::delay_transfer(bool save, std::uint32_t position, std::uint32_t offset, std::uint32_t count) {
    const std::uint32_t end = kDelayLine + 2 * kDelayLength;
    if (position < kDelayLine) {
        position += 2 * kDelayLength;
    }
    const auto transfer = [&](std::uint32_t at, std::uint32_t into, std::uint32_t bytes) {
        if (save) {
            add(cmd(audio::kSetBuffers), (into << 16) | bytes);
            add(cmd(audio::kSaveBuffer), at);
            moves_.push_back({FrameMove::Kind::copy, false, true, buffer(into), at, bytes, bytes});
        } else {
            add(cmd(audio::kSetBuffers, 0, into), bytes);
            add(cmd(audio::kLoadBuffer), at);
            moves_.push_back({FrameMove::Kind::copy, true, false, at, buffer(into), bytes, bytes});
        }
    };
    if (position + 2 * count > end) {
        const std::uint32_t first = ((end - position) >> 1) * 2;
        const std::uint32_t rest = (position + 2 * count - end) >> 1;
        transfer(position, offset, first);
        transfer(kDelayLine, offset + first, 2 * rest);
        add(cmd(audio::kSetBuffers), 2 * count);
        return;
    }
    transfer(position, offset, 2 * count);
}

void SyntheticFrame::reverb(std::uint32_t chunk, bool first, std::uint32_t chunk_index) {
    const std::uint32_t bytes = 2 * chunk;
    add(cmd(audio::kSetBuffers), bytes);
    mix(0xDA83, kAuxLeft, kAuxLeft, bytes);
    mix(0x5A82, kAuxRight, kAuxLeft, bytes);
    delay_transfer(true, delay_position_, kAuxLeft, chunk);
    add(cmd(audio::kClearBuffer, 0, kAuxRight), bytes);
    moves_.push_back({FrameMove::Kind::copy, false, false, 0, buffer(kAuxRight), 0, bytes});
    for (const Section& section : kSections) {
        const std::uint32_t in = delay_position_ - 2 * section.input_tap;
        const std::uint32_t out = delay_position_ - 2 * section.output_tap;
        delay_transfer(false, in, kWork, chunk);
        if (section.chorus) {
            // The modulated read: one sample more or less than the chunk, by turns.
            const std::uint32_t count = chunk + chunk_index % 3 - 1;
            const std::uint32_t pitch = count * 0x8000 / chunk;
            const std::uint32_t read =
                delay_position_ + static_cast<std::uint32_t>(2 * (chorus_drift_ - std::int32_t(section.output_tap)));
            const std::uint32_t behind = (read >> 1) & 3;
            delay_transfer(false, read - 2 * behind, kChorusInput, count + behind);
            add(cmd(audio::kSetBuffers, 0, kChorusInput | (2 * behind)), (kSectionOutput << 16) | bytes);
            add(cmd(audio::kResample, first ? audio::kFlagInit : 0, pitch), kChorusState);
            if (!first) {
                moves_.push_back({FrameMove::Kind::copy, true, false, kChorusState, layout::kStateArea, 32, 32});
            }
            moves_.push_back({FrameMove::Kind::copy, false, false, buffer(kChorusInput + 2 * behind),
                              buffer(kSectionOutput), 2 * count, bytes});
            moves_.push_back({FrameMove::Kind::copy, false, true, layout::kStateArea, kChorusState, 32, 32});
            chorus_drift_ += static_cast<std::int32_t>(count) - static_cast<std::int32_t>(chunk);
        } else {
            delay_transfer(false, out, kSectionOutput, chunk);
        }
        if (section.feed_forward != 0) {
            mix(section.feed_forward, kWork, kSectionOutput, bytes);
            if (!section.chorus && !section.low_pass) {
                delay_transfer(true, out, kSectionOutput, chunk);
            }
        }
        if (section.feedback != 0) {
            mix(section.feedback, kSectionOutput, kWork, bytes);
            delay_transfer(true, in, kWork, chunk);
        }
        if (section.low_pass) {
            add(cmd(audio::kSetBuffers, 0, kSectionOutput), (kSectionOutput << 16) | bytes);
            add(cmd(audio::kLoadCodebook, 0, 32), kLowPassCoefficients);
            add(cmd(audio::kPoleFilter, first ? audio::kFlagInit : 0, kLowPassGain), kLowPassState);
            moves_.push_back({FrameMove::Kind::copy, true, false, kLowPassCoefficients, layout::kCodebook, 32, 32});
            if (!first) {
                moves_.push_back({FrameMove::Kind::copy, true, false, kLowPassState, layout::kStateArea, 8, 8});
            }
            moves_.push_back(
                {FrameMove::Kind::copy, false, false, buffer(kSectionOutput), buffer(kSectionOutput), bytes, bytes});
            moves_.push_back(
                {FrameMove::Kind::copy, false, true, buffer(kSectionOutput) + bytes - 8, kLowPassState, 8, 8});
        }
        if (!section.chorus) {
            delay_transfer(true, out, kSectionOutput, chunk);
        }
        if (section.output_gain != 0) {
            mix(section.output_gain, kSectionOutput, kAuxRight, bytes);
        }
    }
    delay_position_ += bytes;
    if (delay_position_ > kDelayLine + 2 * kDelayLength) {
        delay_position_ -= 2 * kDelayLength;
    }
    add(cmd(audio::kMoveBuffer, 0, kAuxRight), (kAuxLeft << 16) | bytes);
    moves_.push_back({FrameMove::Kind::copy, false, false, buffer(kAuxRight), buffer(kAuxLeft), bytes, bytes});
}

}  // namespace audio_rsp_test
