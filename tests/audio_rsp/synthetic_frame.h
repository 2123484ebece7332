#pragma once
// One audio frame of 16 voices at 32 kHz as the game's synthesizer orders its commands: per chunk
// of at most 160 sample frames the main and aux buses are cleared, every voice loads its compressed
// samples, decodes, resamples and mixes them into the main and aux buses, the reverb runs its
// sections over a delay line in guest RAM (one plain, one with a chorus, one with a low-pass), the
// aux bus is mixed into the main bus and the chunk is interleaved and saved. Every voice has its
// own samples, codebook, pitch, volumes and ramps, so a fault in one lane, voice or stage shows in
// the output.
//
// Beside the list the frame records the bytes each command moves (`moves`): its reads of guest RAM
// and DMEM and its writes, so that the same traffic can be made without the arithmetic.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <vector>

namespace audio_rsp_test {

// `read` bytes from `source` and `write` bytes to `destination`, each an offset into DMEM or guest
// RAM (the physical address); a mix reads the destination too and adds into it.
struct FrameMove {
    enum class Kind { copy, mix } kind;
    bool from_ram;
    bool to_ram;
    std::uint32_t source;
    std::uint32_t destination;
    std::uint32_t read;
    std::uint32_t write;
};

class SyntheticFrame {
public:
    static constexpr std::uint32_t kSampleRate = 32000;
    static constexpr std::uint32_t kFrameSamples = kSampleRate / 60;  // 533
    static constexpr int kVoices = 16;
    // Physical addresses in guest RAM.
    static constexpr std::uint32_t kMicrocodeData = 0x00078B40;
    static constexpr std::uint32_t kList = 0x00300000;
    static constexpr std::uint32_t kOutput = 0x00350000;  // kFrameSamples interleaved stereo frames
    static constexpr std::uint32_t kStates = 0x00340000;  // per voice 256 bytes; the reverb's after them
    static constexpr std::uint32_t kStateBytes = 0x2000;
    static constexpr std::uint32_t kDelayLine = 0x00360000;
    static constexpr std::uint32_t kDelayLength = 1536;  // samples

    // Writes the microcode data, the voices' samples and codebooks and the list into `mem`.
    explicit SyntheticFrame(const GuestMemory& mem, int voices = kVoices);

    std::uint32_t list_bytes() const { return list_bytes_; }
    const std::vector<FrameMove>& moves() const { return moves_; }

private:
    void add(std::uint32_t w0, std::uint32_t w1);
    void voice(int v, std::uint32_t chunk, bool first, std::uint32_t samples_done);
    void reverb(std::uint32_t chunk, bool first, std::uint32_t chunk_index);
    void delay_transfer(bool save, std::uint32_t position, std::uint32_t buffer, std::uint32_t count);
    void mix(std::uint32_t gain, std::uint32_t source, std::uint32_t destination, std::uint32_t bytes);

    const GuestMemory& mem_;
    int voices_;
    std::uint32_t list_bytes_ = 0;
    std::uint32_t delay_position_ = kDelayLine;  // byte address of the reverb's input
    std::int32_t chorus_drift_ = 0;
    std::vector<FrameMove> moves_;
};

}  // namespace audio_rsp_test
