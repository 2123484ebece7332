#pragma once
// Where the audio microcode keeps things in DMEM. The low part comes from the microcode data that
// the task runner copies in (constants, jump table, coefficient rows); the rest is the microcode's
// own working space.

#include <cstdint>

namespace audio_rsp::layout {

constexpr std::uint32_t kConstantVector = 0x000;  // eight halfwords; constant k at 2k
constexpr std::uint32_t kJumpTable = 0x010;       // signed halfword IMEM target per opcode
constexpr std::uint32_t kNibbleMasks = 0x030;     // ADPCM: four halfwords
constexpr std::uint32_t kNibbleMultipliers = 0x038;
constexpr std::uint32_t kRowD40 = 0x040;  // resampler and envelope-mixer rows
constexpr std::uint32_t kRowD50 = 0x050;
constexpr std::uint32_t kRowD60 = 0x060;
constexpr std::uint32_t kRowD70 = 0x070;
constexpr std::uint32_t kRowD80 = 0x080;
constexpr std::uint32_t kRowD90 = 0x090;
constexpr std::uint32_t kRowDA0 = 0x0A0;
constexpr std::uint32_t kRowDB0 = 0x0B0;         // envelope-mixer lane weights
constexpr std::uint32_t kResampleTable = 0x0C0;  // 64 phases of four coefficients
constexpr std::uint32_t kSegmentTable = 0x320;   // sixteen words
constexpr std::uint32_t kSegmentTableSize = 0x40;

// Parameter block written by the buffer and volume commands.
constexpr std::uint32_t kInputBuffer = 0x360;
constexpr std::uint32_t kOutputBuffer = 0x362;
constexpr std::uint32_t kCount = 0x364;
constexpr std::uint32_t kLeftVolume = 0x366;
constexpr std::uint32_t kRightVolume = 0x368;
constexpr std::uint32_t kAuxDryRight = 0x36A;
constexpr std::uint32_t kWetLeft = 0x36C;
constexpr std::uint32_t kWetRight = 0x36E;
constexpr std::uint32_t kLeftTarget = 0x370;  // the word here is also the ADPCM loop-state address
constexpr std::uint32_t kLoopStateAddress = 0x370;
constexpr std::uint32_t kLeftRate = 0x372;
constexpr std::uint32_t kRightTarget = 0x376;
constexpr std::uint32_t kRightRate = 0x378;
constexpr std::uint32_t kDryGain = 0x37C;
constexpr std::uint32_t kWetGain = 0x37E;

constexpr std::uint32_t kCommandBuffer = 0x380;
constexpr std::int32_t kCommandBufferSize = 320;
constexpr std::uint32_t kCodebook = 0x4C0;    // 32 bytes per predictor
constexpr std::uint32_t kBufferBase = 0x5C0;  // every buffer offset in a command is relative to this

constexpr std::uint32_t kStateArea = 0xF90;  // a running command's state
constexpr std::uint32_t kResampleInputAddresses = 0xFB0;
constexpr std::uint32_t kResampleTableAddresses = 0xFC0;
constexpr std::uint32_t kResampleStateAddress = 0xFD0;
constexpr std::uint32_t kDiscardedWet = 0xFE0;  // envelope mixer's wet output without the auxiliary flag

constexpr std::uint32_t kTaskRecord = 0xFC0;
constexpr std::uint32_t kTaskDataPointer = 0xFF0;
constexpr std::uint32_t kTaskDataSize = 0xFF4;

}  // namespace audio_rsp::layout
